#ifdef GL_ES
precision mediump int;
precision mediump float;
#endif

// Scales a frame drawn at a lower resolution up to the whole target: each
// target pixel takes the frame's colour at the same place, interpolated
// linearly between the frame's pixels by the texture's filter.
uniform sampler2D frame;
uniform vec2 targetSize;

void main()
{
    gl_FragColor = texture2D(frame, gl_FragCoord.xy / targetSize);
}
