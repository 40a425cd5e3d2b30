#pragma once
// The renderer's shader programs. Sources are GLSL ES 3.0 compatible; only the version line
// differs between desktop GL 3.3 core and GLES.

#include <epoxy/gl.h>
#include <string>

namespace platform::detail {

struct ShaderSources {
  const char* vertex;
  const char* fragment;
};

extern const ShaderSources kMeshShader;   // lit, shadowed, fogged instanced meshes
extern const ShaderSources kDepthShader;  // the sun's shadow map
extern const ShaderSources kSkyShader;    // the sky gradient behind everything
extern const ShaderSources kEffectShader; // lines, particles, glows, world text
extern const ShaderSources kUiShader;     // widgets in screen pixels, built once per kind of picture

// The lines that build kMeshShader for a count of shadow taps (1, 2 or 4).
std::string meshDefines(int shadowTaps);

// The lines that build kUiShader for one kind of picture: 0 sprite atlas, 1 glyph coverage,
// 3 an image's colour, 4 a solid colour.
std::string uiModeDefines(int mode);

// Compiles and links, with the defines put after the version line; 0 with the compiler's
// message in error.
GLuint buildProgram(const ShaderSources& s, std::string& error, const std::string& defines = {});

} // namespace platform::detail
