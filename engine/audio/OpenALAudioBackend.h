#pragma once
// OpenALAudioBackend: plays voices through OpenAL (OpenAL Soft on desktop; it opens without a sound card
// under ALSOFT_DRIVERS=null). It keeps the AudioBackend contract:
//
// - One OpenAL source per voice. Each clip is uploaded into one buffer the first time it plays, shared by
//   every voice that plays it, and deleted once the clip is gone (a voice holds its clip while the buffer is
//   attached, so a buffer in use can never be deleted).
// - State is ours: Play makes a voice Playing at once, and it stays so until an Update finds that the device
//   has played it out (or Stop). A clip still loading holds the voice at its start until an Update finds it
//   Loaded.
// - Positions come from the device (AL_SEC_OFFSET), read at each Update. The device moves in whole mixing
//   periods and its own time, so each Update steps the position by dt × pitch and then keeps it within the
//   device's granularity of what the device reports: the position moves at every Update (also before the
//   device has mixed anything) and never strays from what is heard.
// - Pause, and a pitch of 0, pause the source; volume is the source's linear gain, with distance
//   attenuation off (the game's sound is not positional).
//
// A loopback backend (OpenLoopback) mixes only when Render is called: nothing reaches a speaker, time
// passes exactly as far as the caller renders, which makes the device path testable frame by frame.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Result.h"

namespace easel {

class OpenALAudioBackend final : public AudioBackend {
public:
    // The default output device, or the one named; an Io error when no device or context opens.
    static Result<std::unique_ptr<OpenALAudioBackend>> Open(const std::string& deviceName = {});
    // A loopback device mixing 16-bit stereo at `frequency`; Io error when OpenAL lacks ALC_SOFT_loopback.
    static Result<std::unique_ptr<OpenALAudioBackend>> OpenLoopback(int frequency = 44100);

    ~OpenALAudioBackend() override;

    std::string_view name() const override { return "OpenAL"; }

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    std::size_t voiceCount() const override { return voices_.size(); }

    void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, double startTime) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void UnPause(VoiceId voice) override;
    void Seek(VoiceId voice, double time) override;

    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;

    VoiceState state(VoiceId voice) const override;
    double position(VoiceId voice) const override;

    void Update(float unscaledDeltaTime) override;

    // The device's name as OpenAL reports it.
    const std::string& deviceName() const { return deviceName_; }
    int frequency() const { return frequency_; }
    bool loopback() const;
    // Loopback only: mixes `frames` stereo frames and returns them interleaved (empty on a real device).
    std::vector<std::int16_t> Render(std::size_t frames);
    // Clip buffers currently held on the device.
    std::size_t bufferCount() const { return buffers_.size(); }

private:
    struct Device;
    struct Voice {
        std::uint32_t source = 0;
        std::shared_ptr<const AudioClip> clip;
        std::uint32_t buffer = 0;  // attached to the source; 0 while the clip waits to load
        VoiceState state = VoiceState::Stopped;
        double position = 0;  // as of the last Play, Seek or Update
        float volume = 1.f;
        float pitch = 1.f;
        bool loop = false;
    };
    struct ClipBuffer {
        std::weak_ptr<const AudioClip> clip;
        std::uint32_t buffer = 0;
        int users = 0;  // sources it is attached to
    };

    explicit OpenALAudioBackend(std::unique_ptr<Device> device);

    void Bind() const;
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    std::uint32_t BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void ReleaseUnusedBuffers();
    bool Start(Voice& v);
    void Detach(Voice& v);
    void Halt(Voice& v);
    void SyncRunning(const Voice& v) const;
    void SetDeviceOffset(const Voice& v) const;
    void Advance(Voice& v, double dt);
    static void Place(Voice& v, double time);

    std::unique_ptr<Device> device_;
    std::string deviceName_;
    int frequency_ = 0;
    double granularity_ = 0;  // seconds of device time between two moves of the reported offset
    std::map<VoiceId, Voice> voices_;
    std::map<const AudioClip*, ClipBuffer> buffers_;
    std::uint64_t nextId_ = 1;
};

}  // namespace easel
