// Paints each pixel with its own position relative to the size the widget
// claims, so a test can see both coverage and the uniforms at once.
uniform float iWidth;
uniform float iHeight;

void main()
{
    gl_FragColor = vec4(gl_FragCoord.x / iWidth, gl_FragCoord.y / iHeight, 1.0, 1.0);
}
