uniform float iWidth;

void main()
{
    gl_FragColor = vec4(undeclaredColour, 1.0);
}
