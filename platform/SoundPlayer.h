#pragma once
// The multimedia control: a file name and the commands "Open", "Play" and
// "Close". A missing or unplayable file, or a machine without a sound
// device, plays nothing and says nothing.

#include <QString>

#include <memory>

class QSoundEffect;

namespace platform {

struct SoundPlayer {
    QString FileName;

    virtual ~SoundPlayer() = default;
    virtual void Open() = 0;  // takes FileName
    virtual void Play() = 0;  // plays what was opened
    virtual void Close() = 0; // stops and lets go of the file
};

// Plays through the system's sound output.
struct SystemSoundPlayer : SoundPlayer {
    SystemSoundPlayer();
    ~SystemSoundPlayer() override;
    void Open() override;
    void Play() override;
    void Close() override;

private:
    // Made on the first Open, so that a run that plays nothing never
    // touches the sound system.
    std::unique_ptr<QSoundEffect> effect;
};

} // namespace platform
