/*
 * Makes audio players through a function pointer taken from the audio module. The first call does
 * the search; its outcome, found or not, is kept for the process, so a failed load is logged once
 * and not tried again.
 */
#include "SystemAudioPlayer.h"

#include "foundation/Log.h"
#include "foundation/Modules.h"

namespace platform::media {

namespace {

using CreateAudioPlayer = AudioPlayer* (*)();

// The module, looked for once; never unloaded.
CreateAudioPlayer playerMaker()
{
    static const CreateAudioPlayer maker = [] {
        QStringList errors;
        const QStringList candidates = moduleCandidates(QStringLiteral(MZR_AUDIO_MODULE_NAME), QStringLiteral(MZR_AUDIO_MODULE_PATH),
                                                        QStringLiteral(MZR_BUILD_DIRECTORY));
        if (const auto found = reinterpret_cast<CreateAudioPlayer>(resolveModuleEntry(candidates, "mzr_create_audio_player", &errors)))
            return found;
        MZR_LOG_ERROR(QStringLiteral("The audio module cannot be loaded: %1").arg(errors.join(QStringLiteral("; "))));
        // Typed, because both returns of the lambda must deduce the same type; a bare nullptr
        // would not.
        return CreateAudioPlayer(nullptr);
    }();
    return maker;
}

} // namespace

std::unique_ptr<AudioPlayer> makeSystemAudioPlayer()
{
    const CreateAudioPlayer maker = playerMaker();
    return std::unique_ptr<AudioPlayer>(maker ? maker() : nullptr);
}

} // namespace platform::media
