// Shader sources: simple forward lighting with a hemisphere ambient, one sun with a
// filtered shadow map, up to eight point lamps and distance fog.

#include "platform/presentation/gl_shaders.h"

#include <vector>

namespace platform::detail {

// The instance matrix arrives as four column vectors at locations 3 to 6, the colour at 7 and the
// material values at 8; GlSurfaces::draw fills the same locations, so the two must change
// together. Stripes cover texture x from 0.46 to 0.54 in the second half of each period. The
// shadow fade starts at 0.85 of the way from the map's centre to its edge. Emission is mixed in
// before fog, so an unlit material still fades with distance: with a start of 50 and an end of
// 150, uFog.y is 0.01 and a point 100 away is half fog.
const ShaderSources kMeshShader = {
    R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
// Constant over an instance (and over a surface's draw): flat, so a software rasteriser does not
// interpolate them per pixel.
flat out vec4 vColor;
flat out vec4 vParams;
// Where the point falls in the shadow map, in 0..1: the sun's projection is orthographic, so
// its w is 1 and three values carry it.
out vec3 vLight;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vWorld = w.xyz;
  // Rotation times scale: dividing by the squared column lengths gives the inverse transpose
  // without a matrix inverse per vertex.
  vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
  vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
  vUv = aUv;
  vColor = iColor;
  vParams = iParams;
  vLight = (uLightViewProj * w).xyz * 0.5 + 0.5;
  gl_Position = uViewProj * w;
}
)",
    R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vParams; // emission, smoothness, stripes, texture offset
in vec3 vLight;
uniform vec3 uCameraPos;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec2 uFog; // start, 1 / (end - start); a scale of 0 turns fog off
uniform int uShadows;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel; // one texel of the map
uniform int uLampCount;
uniform vec4 uLampPos[8];   // xyz, range
uniform vec4 uLampColor[8]; // rgb * intensity
out vec4 fragColor;

// SHADOW_TAPS is fixed per program: branching on a uniform would have a software rasteriser
// fetch every branch's taps. 1: one filtered tap (2 x 2 texels); 2: two, across the diagonal;
// 4: four around it.
float shadowAt(float sunDot) {
  if (uShadows == 0) return 1.0;
  vec3 p = vLight;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0015 + 0.003 * (1.0 - sunDot);
  float lit;
#if SHADOW_TAPS == 1
  lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
#elif SHADOW_TAPS == 2
  vec2 d = vec2(0.6, -0.6) * uShadowTexel;
  lit = 0.5 * (texture(uShadowMap, vec3(p.xy + d, p.z - bias)) + texture(uShadowMap, vec3(p.xy - d, p.z - bias)));
#else
  {
    float texel = uShadowTexel;
    float sum = 0.0;
    sum += texture(uShadowMap, vec3(p.xy + vec2(-0.7, -0.7) * texel, p.z - bias));
    sum += texture(uShadowMap, vec3(p.xy + vec2(0.7, -0.7) * texel, p.z - bias));
    sum += texture(uShadowMap, vec3(p.xy + vec2(-0.7, 0.7) * texel, p.z - bias));
    sum += texture(uShadowMap, vec3(p.xy + vec2(0.7, 0.7) * texel, p.z - bias));
    lit = sum * 0.25;
  }
#endif
  // Fade out towards the edge of the map instead of ending in a hard line.
  vec2 edge = abs(p.xy * 2.0 - 1.0);
  float fade = smoothstep(0.85, 1.0, max(edge.x, edge.y));
  return mix(lit, 1.0, fade);
}

void main() {
  vec3 base = vColor.rgb;
  if (vParams.z > 0.0) {
    float s = fract((vUv.y + vParams.w) * vParams.z);
    base = mix(base, vec3(0.95, 0.95, 0.9), step(0.5, s) * step(abs(vUv.x - 0.5), 0.04));
  }
  vec3 n = normalize(vNormal);
  // One square root gives both the direction to the eye and the distance the fog needs.
  vec3 eye = uCameraPos - vWorld;
  float eyeSquared = max(dot(eye, eye), 1e-12);
  float inverseDistance = inversesqrt(eyeSquared);
  float eyeDistance = eyeSquared * inverseDistance;
  vec3 toEye = eye * inverseDistance;
  if (dot(n, toEye) < 0.0) n = -n; // two-sided planes and quads
  // Unlit materials come as full emission, so one lit path serves every material.
  // Faces turned from the sun skip the shadow map's taps.
  float sun = max(dot(n, uToSun), 0.0);
  if (sun > 0.0) sun *= shadowAt(sun);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  // A darker ambient low down reads as contact shadowing.
  ambient *= mix(0.75, 1.0, clamp(vWorld.y * 0.5 + 0.6, 0.0, 1.0));
  float smooth_ = vParams.y;
  vec3 h = normalize(uToSun + toEye);
  float specular = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, smooth_)) * smooth_ * 0.6 * step(0.001, sun);
  vec3 color = base * (ambient + uSunColor * sun) + uSunColor * specular;
  for (int i = 0; i < 8; ++i) {
    if (i >= uLampCount) break;
    vec3 d = uLampPos[i].xyz - vWorld;
    float dist = length(d);
    float fall = clamp(1.0 - dist / uLampPos[i].w, 0.0, 1.0);
    color += base * uLampColor[i].rgb * max(dot(n, d / max(dist, 1e-3)), 0.0) * fall * fall;
  }
  // A touch of sky reflection on smooth surfaces (glass, chrome).
  float rim = 1.0 - max(dot(n, toEye), 0.0);
  rim *= rim;
  float fres = rim * rim * smooth_;
  color = mix(color, uAmbientSky * 1.3, fres * 0.5);
  color = mix(color, base, vParams.x);
  color = mix(color, uFogColor, clamp((eyeDistance - uFog.x) * uFog.y, 0.0, 1.0));
  fragColor = vec4(color, vColor.a);
}
)"};

// Uses the locations of kMeshShader for position and matrix, so the vertex arrays and constant
// attributes set up for the mesh shader feed this one unchanged. The colour output is a constant;
// what the pass produces is depth.
const ShaderSources kDepthShader = {
    R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)",
    R"(
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)"};

// Takes no vertex inputs: a draw of three vertices gives the corners (-1, -1), (3, -1) and (-1,
// 3), one triangle that covers the whole screen without a diagonal seam. Its depth is exactly 1,
// so against a buffer cleared to 1 the depth test must accept equal values or no sky appears.
// Below the horizon the colour reaches its darkest at a direction y of -0.25, where the factor of
// 4 saturates the clamp.
const ShaderSources kSkyShader = {
    R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  // The view ray through each corner: points on the near and far planes vary linearly across the
  // screen, so their difference can be interpolated and normalised per pixel.
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = b.xyz / b.w - a.xyz / a.w;
  // On the far plane: drawn after the opaque meshes, it fills only what they left uncovered.
  gl_Position = vec4(p, 1.0, 1.0);
}
)",
    R"(
precision highp float;
in vec3 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform int uSun;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDir);
  float up = clamp(dir.y, -1.0, 1.0);
  vec3 c = up >= 0.0 ? mix(uHorizon, uZenith, pow(up, 0.55)) : mix(uHorizon, uHorizon * 0.8, clamp(-up * 4.0, 0.0, 1.0));
  if (uSun == 1) {
    float s = max(dot(dir, uToSun), 0.0);
    c += uSunColor * (pow(s, 900.0) * 1.5 + pow(s, 12.0) * 0.18);
  }
  fragColor = vec4(c, 1.0);
}
)"};

// One program serves several looks, chosen by the mode in each vertex; it travels as a float and
// is rounded to an int. Mode 1 is a soft disc: halfway from centre to rim d·d is 0.25, so alpha is
// scaled by 0.75 squared, about 0.56. Mode 2 reads glyph coverage, mode 4 a sprite, and other
// values keep the plain vertex colour. Mode 3 is left out of the fog. Fog needs an end beyond its
// start, which also keeps the division away from zero.
const ShaderSources kEffectShader = {
    R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
  vWorld = aPos;
  vUv = aUv;
  vColor = aColor;
  vMode = int(aMode + 0.5);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)",
    R"(
precision highp float;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uFont;
uniform sampler2D uSprites;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (vMode == 1) {
    vec2 d = vUv * 2.0 - 1.0;
    float r = clamp(1.0 - dot(d, d), 0.0, 1.0);
    c.a *= r * r;
  } else if (vMode == 2) {
    c.a *= texture(uFont, vUv).r;
  } else if (vMode == 4) {
    c *= texture(uSprites, vUv);
  }
  if (c.a <= 0.003) discard;
  if (uFogRange.y > uFogRange.x && vMode != 3) {
    float f = clamp((length(vWorld - uCameraPos) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f);
  }
  fragColor = c;
}
)"};

// Positions are pixels from the bottom left with y going up: on a screen 800 wide, x = 600 becomes
// 0.5 in clip space. The preprocessor picks the texture branch, so uiModeDefines must supply
// UI_MODE and the names it is compared with. An image's own alpha is replaced by 1, leaving its
// transparency to the vertex colour alone.
const ShaderSources kUiShader = {
    R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)",
    R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
// One program per kind of picture: a software rasteriser runs every branch's texture fetch for
// every pixel, so each program fetches from its one texture only.
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
#if UI_MODE == UI_SPRITE
  c *= texture(uTex, vUv);
#elif UI_MODE == UI_GLYPH
  c.a *= texture(uTex, vUv).r;
#elif UI_MODE == UI_IMAGE
  c *= vec4(texture(uTex, vUv).rgb, 1.0);
#endif
  fragColor = c;
}
)"};

namespace {
// Compiles one stage and returns its shader, which the caller must delete. On failure it deletes
// the shader itself, returns 0 and fills error; on success error is left as it was.
GLuint compile(GLenum type, const char* body, const std::string& defines, std::string& error) {
  // GLSL wants the version directive ahead of any other code, so the defines go between it and the
  // body. Each body opens with a newline, which ends the last define even if it lacks its own.
  const std::string src = std::string("#version 330 core\n") + defines + body;
  // A null length array tells GL that the text is null-terminated. GL copies it in glShaderSource,
  // so src need not outlive this function.
  const char* p = src.c_str();
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The additional zeroed byte keeps the log a valid C string even when GL reports a length of
    // 0.
    std::vector<char> log(static_cast<std::size_t>(len) + 1);
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string("shader compile failed: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
} // namespace

// The result goes to buildProgram as its defines, fixing the tap count for the life of that
// program; another count needs another program.
std::string meshDefines(int shadowTaps) {
  // Rounds any request to a count the shader has a branch for: 0 or less gives 1, and 3 or more
  // gives 4, which is the shader's #else branch.
  const int taps = shadowTaps <= 1 ? 1 : shadowTaps == 2 ? 2 : 4;
  return "#define SHADOW_TAPS " + std::to_string(taps) + "\n";
}

// The numbers agree with kModeSprite, kModeFont, kModeImage and kModeSolid in gl_ui.cpp and have
// to stay in step with them. UI_SOLID has no branch in the shader: a mode that matches none leaves
// the vertex colour untouched.
std::string uiModeDefines(int mode) {
  return "#define UI_SPRITE 0\n#define UI_GLYPH 1\n#define UI_IMAGE 3\n#define UI_SOLID 4\n#define UI_MODE " +
         std::to_string(mode) + "\n";
}

// Both stages get the same defines, so their conditional parts agree. The vertex inputs carry
// their locations in the source, so nothing has to be bound before linking. The caller owns the
// returned program.
GLuint buildProgram(const ShaderSources& s, std::string& error, const std::string& defines) {
  GLuint vs = compile(GL_VERTEX_SHADER, s.vertex, defines, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, s.fragment, defines, error);
  // The vertex stage is already compiled here and no program holds it yet, so it has to be deleted
  // by hand.
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it when the program goes. Doing so before
  // the status check covers success and failure alike.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  // Stages that compile alone can still fail together, for instance when a fragment input has no
  // vertex output of the same name and type.
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<std::size_t>(len) + 1);
    glGetProgramInfoLog(p, len, nullptr, log.data());
    error = std::string("shader link failed: ") + log.data();
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

} // namespace platform::detail
