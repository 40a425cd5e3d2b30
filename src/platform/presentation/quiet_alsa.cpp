#include "platform/presentation/quiet_alsa.h"

#ifdef BUSGAME_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace platform::detail {

#ifdef BUSGAME_HAVE_ALSA
namespace {
void dropAlsaError(const char*, int, const char*, int, const char*, ...) {}
} // namespace

// SDL loads the same shared ALSA library, so the handler set here covers its calls too.
QuietAlsaErrors::QuietAlsaErrors() { snd_lib_error_set_handler(&dropAlsaError); }
QuietAlsaErrors::~QuietAlsaErrors() { snd_lib_error_set_handler(nullptr); }
#else
QuietAlsaErrors::QuietAlsaErrors() = default;
QuietAlsaErrors::~QuietAlsaErrors() = default;
#endif

} // namespace platform::detail
