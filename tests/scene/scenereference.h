#ifndef SCENEREFERENCE_H
#define SCENEREFERENCE_H

#include "render/scene.h"

#include <QImage>
#include <QSize>

// The metaballs scene computed on the CPU in single precision, step by step as
// the fragment shader does it and under the same names, so tests can check
// each step and compare whole frames with what the GPU draws.
namespace SceneReference {

struct vec2
{
    float x, y;
};

struct vec3
{
    float x, y, z;
};

struct vec4
{
    vec3 xyz;
    float w;
};

const int numballs = 8;
const float precis = 0.01f;

// The ball table: centre and radius of each ball at one time.
struct Blobs
{
    vec4 ball[numballs];
};

float hash1(float n);
vec3 hash3(float n);

// Ball i's key: i / 8.
float ballKey(int i);
Blobs placeBalls(float time);
vec3 ballColour(int i);

float sdMetaBalls(const Blobs &blobs, vec3 pos);
vec3 norMetaBalls(const Blobs &blobs, vec3 pos);
float map(const Blobs &blobs, vec3 p);
// (t, +1) for a hit, (t, -1) for a miss. iterations, when given, receives the
// number of steps the march took.
vec2 intersect(const Blobs &blobs, vec3 ro, vec3 rd, int *iterations = nullptr);
vec3 calcNormal(const Blobs &blobs, vec3 pos);

struct Camera
{
    vec3 ro, uu, vv, ww;
};
Camera camera(float time);
// The view ray through window position f (pixel centres at half-integers).
vec3 rayDirection(const Camera &cam, vec2 f, vec2 res);

// Colour of a hit at t along the ray, before gamma.
vec3 shade(const Blobs &blobs, vec3 ro, vec3 rd, float t);
// Colour of one sample: black for a miss, then clamped and raised to 0.45.
vec3 sample(const Blobs &blobs, const Camera &cam, vec2 f, vec2 res);
float vignette(vec2 q);

// The pixel's colour as written to gl_FragColor (without alpha); aa samples
// per axis, 1 as the saver compiles it.
vec3 pixel(const Blobs &blobs, const Camera &cam, vec2 f, vec2 res, int aa = 1);
// A whole frame, top row first, each channel rounded to 8 bits, from the
// uniforms the scene's description hands the shader for a frame of size at
// time (metaballsScene), so that the reference and the shader are handed
// the same.
QImage frame(const QSize &size, float time, int aa = 1);
// The same from the uniforms themselves: iWidth, iHeight and iTime.
QImage frame(const SceneUniforms &uniforms, int aa = 1);

} // namespace SceneReference

#endif // SCENEREFERENCE_H
