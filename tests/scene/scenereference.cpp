#include "scenereference.h"

#include <algorithm>
#include <cmath>

namespace SceneReference {

namespace {

vec3 operator+(vec3 a, vec3 b) { return { a.x + b.x, a.y + b.y, a.z + b.z }; }
vec3 operator-(vec3 a, vec3 b) { return { a.x - b.x, a.y - b.y, a.z - b.z }; }
vec3 operator*(vec3 a, vec3 b) { return { a.x * b.x, a.y * b.y, a.z * b.z }; }
vec3 operator*(vec3 a, float s) { return { a.x * s, a.y * s, a.z * s }; }
vec3 operator*(float s, vec3 a) { return a * s; }
vec3 operator/(vec3 a, float s) { return { a.x / s, a.y / s, a.z / s }; }

float dot(vec3 a, vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(vec3 a) { return std::sqrt(dot(a, a)); }
vec3 normalize(vec3 a) { return a / length(a); }
vec3 cross(vec3 a, vec3 b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}

float fract(float x) { return x - std::floor(x); }
vec3 fract(vec3 a) { return { fract(a.x), fract(a.y), fract(a.z) }; }
vec3 sin(vec3 a) { return { std::sin(a.x), std::sin(a.y), std::sin(a.z) }; }
float clamp(float x, float lo, float hi) { return std::min(std::max(x, lo), hi); }
vec3 clamp(vec3 a, float lo, float hi)
{
    return { clamp(a.x, lo, hi), clamp(a.y, lo, hi), clamp(a.z, lo, hi) };
}
vec3 mix(vec3 a, vec3 b, float u) { return a * (1.0f - u) + b * u; }
float smoothstep(float e0, float e1, float v)
{
    const float u = clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}
vec3 pow(vec3 a, float e) { return { std::pow(a.x, e), std::pow(a.y, e), std::pow(a.z, e) }; }

} // namespace

float hash1(float n)
{
    return fract(std::sin(n) * 43758.5453123f);
}

vec3 hash3(float n)
{
    return fract(sin(vec3 { n, n + 1.0f, n + 2.0f }) * vec3 { 43758.5453123f, 22578.1459123f, 19642.3490423f });
}

float ballKey(int i)
{
    return float(i) / 8.0f;
}

Blobs placeBalls(float time)
{
    Blobs blobs;
    for (int i = 0; i < numballs; ++i) {
        const float h = ballKey(i);
        blobs.ball[i].xyz = 2.0f * sin(6.2831f * hash3(1.17f * h) + hash3(13.7f * h) * time);
        blobs.ball[i].w = 1.7f + 0.9f * std::sin(6.28f * hash1(23.13f * h));
    }
    return blobs;
}

vec3 ballColour(int i)
{
    const float h = ballKey(i);
    vec3 ccc { 1.0f, 1.0f, 1.0f };
    ccc = mix(ccc, vec3 { 1.0f, 0.60f, 0.05f }, smoothstep(0.65f, 0.66f, std::sin(30.0f * h)));
    ccc = mix(ccc, vec3 { 0.3f, 0.45f, 0.25f }, smoothstep(0.65f, 0.66f, std::sin(15.0f * h)));
    return ccc;
}

float sdMetaBalls(const Blobs &blobs, vec3 pos)
{
    float s = 0.0f;          // field sum
    float k = 0.0f;          // bounding spheres that hold pos
    float g = 1e20f;         // gap to the nearest bounding sphere
    float lambda = 1.0f;     // field-to-distance scale
    for (const vec4 &b : blobs.ball) {
        const float db = length(b.xyz - pos);
        if (db < b.w) {
            const float x = db / b.w;
            s += 1.0f - x * x * x * (x * (x * 6.0f - 15.0f) + 10.0f);
            k += 1.0f;
            lambda = std::max(lambda, 0.5333f * b.w);
        } else {
            g = std::min(g, db - b.w);
        }
    }
    if (k > 0.5f)
        return lambda * (0.2f - s);
    return g + 0.1f;
}

vec3 norMetaBalls(const Blobs &blobs, vec3 pos)
{
    vec3 n { 0.0f, 0.0001f, 0.0f };
    for (const vec4 &b : blobs.ball) {
        const float x = clamp(length(b.xyz - pos) / b.w, 0.0f, 1.0f);
        const float slope = x * x * (30.0f * x * x - 60.0f * x + 30.0f);
        n = n + normalize(pos - b.xyz) * slope / b.w;
    }
    return normalize(n);
}

float map(const Blobs &blobs, vec3 p)
{
    return sdMetaBalls(blobs, p);
}

vec2 intersect(const Blobs &blobs, vec3 ro, vec3 rd, int *iterations)
{
    const float maxd = 10.0f;
    float d = precis * 2.0f;
    float t = 0.0f;
    int i = 0;
    for (; i < 75; ++i) {
        if (d < precis || t > maxd)
            break;
        t += d;
        d = map(blobs, ro + t * rd);
    }
    if (iterations)
        *iterations = i;
    return { t, t > maxd ? -1.0f : 1.0f };
}

vec3 calcNormal(const Blobs &blobs, vec3 pos)
{
    return norMetaBalls(blobs, pos);
}

Camera camera(float time)
{
    const float an = 0.5f * time;
    Camera cam;
    cam.ro = { 5.0f * std::sin(an), 2.5f * std::cos(0.4f * an), 5.0f * std::cos(an) };
    const vec3 ta { 0.0f, 0.0f, 0.0f };
    cam.ww = normalize(ta - cam.ro);
    cam.uu = normalize(cross(cam.ww, vec3 { 0.0f, 1.0f, 0.0f }));
    cam.vv = normalize(cross(cam.uu, cam.ww));
    return cam;
}

vec3 rayDirection(const Camera &cam, vec2 f, vec2 res)
{
    const vec2 p { (2.0f * f.x - res.x) / res.y, (2.0f * f.y - res.y) / res.y };
    return normalize(p.x * cam.uu + p.y * cam.vv + 2.0f * cam.ww);
}

vec3 shade(const Blobs &blobs, vec3 ro, vec3 rd, float t)
{
    const vec3 pos = ro + t * rd;
    const vec3 nor = calcNormal(blobs, pos);

    vec3 mate { 0.0f, 0.0f, 0.0f };
    float wsum = 0.0f;
    for (int i = 0; i < numballs; ++i) {
        const vec4 &b = blobs.ball[i];
        const float x = clamp(length(b.xyz - pos) / b.w, 0.0f, 1.0f);
        const float w = 1.0f - x * x * (3.0f - 2.0f * x);
        mate = mate + w * ballColour(i);
        wsum += w;
    }
    mate = mate / (0.01f + wsum);

    vec3 lin = mix(vec3 { 0.05f, 0.02f, 0.0f }, 1.2f * vec3 { 0.8f, 0.9f, 1.0f }, 0.5f + 0.5f * nor.y);
    const float rim = clamp(1.0f + dot(nor, rd), 0.0f, 1.0f);
    lin = lin * (vec3 { 1.0f, 1.0f, 1.0f } + 1.5f * vec3 { 0.7f, 0.5f, 0.3f } * (rim * rim));
    return lin * mate;
}

vec3 sample(const Blobs &blobs, const Camera &cam, vec2 f, vec2 res)
{
    const vec3 rd = rayDirection(cam, f, res);
    vec3 col { 0.0f, 0.0f, 0.0f };
    const vec2 tmat = intersect(blobs, cam.ro, rd);
    if (tmat.y > -0.5f)
        col = shade(blobs, cam.ro, rd, tmat.x);
    return pow(clamp(col, 0.0f, 1.0f), 0.45f);
}

float vignette(vec2 q)
{
    return 0.5f + 0.5f * std::pow(16.0f * q.x * q.y * (1.0f - q.x) * (1.0f - q.y), 0.15f);
}

vec3 pixel(const Blobs &blobs, const Camera &cam, vec2 f, vec2 res, int aa)
{
    vec3 tot { 0.0f, 0.0f, 0.0f };
    for (int ax = 0; ax < aa; ++ax) {
        for (int ay = 0; ay < aa; ++ay) {
            const vec2 o { float(ax) / float(aa), float(ay) / float(aa) };
            tot = tot + sample(blobs, cam, vec2 { f.x + o.x, f.y + o.y }, res);
        }
    }
    tot = tot / float(aa * aa);
    return tot * vignette(vec2 { f.x / res.x, f.y / res.y });
}

QImage frame(const QSize &size, float time, int aa)
{
    return frame(metaballsScene().uniforms(size, time), aa);
}

QImage frame(const SceneUniforms &uniforms, int aa)
{
    // What the shader is handed, read as it reads it: by name.
    const float time = uniforms.value("iTime");
    const vec2 res { uniforms.value("iWidth"), uniforms.value("iHeight") };
    const QSize size(int(res.x), int(res.y));
    // The balls and the camera depend on the time alone; the shader redoes
    // them per sample with the same result.
    const Blobs blobs = placeBalls(time);
    const Camera cam = camera(time);
    auto channel = [](float v) { return int(std::lround(clamp(v, 0.0f, 1.0f) * 255.0f)); };

    QImage image(size, QImage::Format_RGB32);
    for (int row = 0; row < size.height(); ++row) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        const float y = float(size.height() - 1 - row) + 0.5f;
        for (int x = 0; x < size.width(); ++x) {
            const vec3 c = pixel(blobs, cam, vec2 { float(x) + 0.5f, y }, res, aa);
            line[x] = qRgb(channel(c.x), channel(c.y), channel(c.z));
        }
    }
    return image;
}

} // namespace SceneReference
