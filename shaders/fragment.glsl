// The scene follows Inigo Quilez's "Metaballs - Quintic" shader
// (https://www.shadertoy.com/view/ld2GRz), which its author publishes under
// the MIT licence below; Blobmere's changes are under the same licence
// (see LICENSE).
//
// The MIT License
// Copyright © 2013 Inigo Quilez
// Permission is hereby granted, free of charge, to any person obtaining a copy
// of this software and associated documentation files (the "Software"), to
// deal in the Software without restriction, including without limitation the
// rights to use, copy, modify, merge, publish, distribute, sublicense, and/or
// sell copies of the Software, and to permit persons to whom the Software is
// furnished to do so, subject to the following conditions: The above
// copyright notice and this permission notice shall be included in all copies
// or substantial portions of the Software. THE SOFTWARE IS PROVIDED "AS IS",
// WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED
// TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND
// NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE
// LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF
// CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE
// SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.

#ifdef GL_ES
precision mediump int;
precision mediump float;
#endif

uniform float iWidth;
uniform float iHeight;
uniform float iTime;

// Set first thing in main: a global's initializer must be a constant
// expression in GLSL ES and for stricter desktop compilers.
vec2 iResolution;

#define numballs 8

// Samples per pixel along each axis: 2 when HW_PERFORMANCE is defined and not
// 0, else 1. The test is nested so that no compiler meets an undefined name in
// an #if, which some refuse.
#ifdef HW_PERFORMANCE
#if HW_PERFORMANCE == 0
#define AA 1
#else
#define AA 2
#endif
#else
#define AA 1
#endif

float hash1(float n)
{
    return fract(sin(n) * 43758.5453123);
}

vec3 hash3(float n)
{
    return fract(sin(vec3(n, n + 1.0, n + 2.0)) * vec3(43758.5453123, 22578.1459123, 19642.3490423));
}

// Centre in xyz, radius in w; main fills it from the time for every sample.
vec4 blobs[numballs];

// Negative inside. Inside a bounding sphere the field's distance to the
// threshold 0.2 is scaled by the inverse of the falloff's steepest slope;
// outside all of them the gap to the nearest one plus 0.1.
float sdMetaBalls(vec3 pos)
{
    float s = 0.0;
    float k = 0.0;
    float g = 1e20;
    float lambda = 1.0;
    for (int i = 0; i < numballs; i++) {
        float db = length(blobs[i].xyz - pos);
        if (db < blobs[i].w) {
            float x = db / blobs[i].w;
            s += 1.0 - x * x * x * (x * (x * 6.0 - 15.0) + 10.0);
            k += 1.0;
            lambda = max(lambda, 0.5333 * blobs[i].w);
        } else {
            g = min(g, db - blobs[i].w);
        }
    }
    if (k > 0.5)
        return lambda * (0.2 - s);
    return g + 0.1;
}

vec3 norMetaBalls(vec3 pos)
{
    vec3 n = vec3(0.0, 0.0001, 0.0);
    for (int i = 0; i < numballs; i++) {
        float x = clamp(length(blobs[i].xyz - pos) / blobs[i].w, 0.0, 1.0);
        float slope = x * x * (30.0 * x * x - 60.0 * x + 30.0);
        n += normalize(pos - blobs[i].xyz) * slope / blobs[i].w;
    }
    return normalize(n);
}

float map(vec3 p)
{
    return sdMetaBalls(p);
}

const float precis = 0.01;

// (t, +1) for a hit, (t, -1) once t has passed 10. Leaving the loop at the
// stop test changes nothing: every later iteration would have skipped.
vec2 intersect(vec3 ro, vec3 rd)
{
    float maxd = 10.0;
    float d = precis * 2.0;
    float t = 0.0;
    for (int i = 0; i < 75; i++) {
        if (d < precis || t > maxd) break;
        t += d;
        d = map(ro + t * rd);
    }
    return vec2(t, t > maxd ? -1.0 : 1.0);
}

vec3 calcNormal(vec3 pos)
{
    return norMetaBalls(pos);
}

void main()
{
    iResolution = vec2(iWidth, iHeight);
    vec3 tot = vec3(0.0);
    for (int ax = 0; ax < AA; ax++)
    for (int ay = 0; ay < AA; ay++) {
        for (int i = 0; i < numballs; i++) {
            float h = float(i) / 8.0;
            blobs[i].xyz = 2.0 * sin(6.2831 * hash3(1.17 * h) + hash3(13.7 * h) * iTime);
            blobs[i].w = 1.7 + 0.9 * sin(6.28 * hash1(23.13 * h));
        }

        vec2 o = vec2(float(ax), float(ay)) / float(AA);
        vec2 p = (2.0 * (gl_FragCoord.xy + o) - iResolution) / iResolution.y;

        float an = 0.5 * iTime;
        vec3 ro = vec3(5.0 * sin(an), 2.5 * cos(0.4 * an), 5.0 * cos(an));
        vec3 ta = vec3(0.0, 0.0, 0.0);
        vec3 ww = normalize(ta - ro);
        vec3 uu = normalize(cross(ww, vec3(0.0, 1.0, 0.0)));
        vec3 vv = normalize(cross(uu, ww));
        vec3 rd = normalize(p.x * uu + p.y * vv + 2.0 * ww);

        // A ray that misses is black. A ray that stops short of 10 without
        // converging is shaded as a hit; when it stops outside every bounding
        // sphere all material weights are 0, so it is black as well.
        vec3 col = vec3(0.0);
        vec2 tmat = intersect(ro, rd);
        if (tmat.y > -0.5) {
            vec3 pos = ro + tmat.x * rd;
            vec3 nor = calcNormal(pos);

            vec3 mate = vec3(0.0);
            float wsum = 0.0;
            for (int i = 0; i < numballs; i++) {
                float h = float(i) / 8.0;
                vec3 ccc = vec3(1.0, 1.0, 1.0);
                ccc = mix(ccc, vec3(1.0, 0.60, 0.05), smoothstep(0.65, 0.66, sin(30.0 * h)));
                ccc = mix(ccc, vec3(0.3, 0.45, 0.25), smoothstep(0.65, 0.66, sin(15.0 * h)));
                float x = clamp(length(blobs[i].xyz - pos) / blobs[i].w, 0.0, 1.0);
                float w = 1.0 - x * x * (3.0 - 2.0 * x);
                mate += w * ccc;
                wsum += w;
            }
            mate /= 0.01 + wsum;

            vec3 lin = mix(vec3(0.05, 0.02, 0.0), 1.2 * vec3(0.8, 0.9, 1.0), 0.5 + 0.5 * nor.y);
            float rim = clamp(1.0 + dot(nor, rd), 0.0, 1.0);
            lin *= 1.0 + 1.5 * vec3(0.7, 0.5, 0.3) * rim * rim;
            col = lin * mate;
        }

        col = pow(clamp(col, 0.0, 1.0), vec3(0.45));
        tot += col;
    }
    tot /= float(AA * AA);

    vec2 q = gl_FragCoord.xy / iResolution;
    tot *= 0.5 + 0.5 * pow(16.0 * q.x * q.y * (1.0 - q.x) * (1.0 - q.y), 0.15);

    gl_FragColor = vec4(tot, 1.0);
}
