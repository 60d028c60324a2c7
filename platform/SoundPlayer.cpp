#include "SoundPlayer.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace platform {

SystemSoundPlayer::SystemSoundPlayer() = default;
SystemSoundPlayer::~SystemSoundPlayer() = default;

void SystemSoundPlayer::Open()
{
    if (!QFileInfo(FileName).isFile())
        return;
    if (!effect)
        effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(FileName));
}

void SystemSoundPlayer::Play()
{
    // The sound loads in the background and starts once it is loaded; a
    // file it cannot decode ends in an error state and stays silent.
    if (effect && !effect->source().isEmpty())
        effect->play();
}

void SystemSoundPlayer::Close()
{
    if (!effect)
        return;
    effect->stop();
    effect->setSource(QUrl());
}

} // namespace platform
