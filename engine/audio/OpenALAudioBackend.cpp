// Index of this file:
// [SECTION] Helpers
// [SECTION] Opening
// [SECTION] Voices
// [SECTION] Buffers
// [SECTION] Playback
// [SECTION] Update

#include "engine/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

namespace easel {

static_assert(std::is_same_v<ALuint, std::uint32_t>, "OpenAL names are held as std::uint32_t");

namespace {

// [SECTION] Helpers

// Below this, two positions are the same sample (as in the null backend's end test).
constexpr double kEndTolerance = 1e-6;
// The reported position never strays further than this from the device, even when the device's mixing
// period is shorter.
constexpr double kMinGranularity = 0.005;

double Finite(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// Positions of a looping voice wrap; the step between two of them is taken the short way round.
double WrappedDifference(double a, double b, double length) {
    double d = std::fmod(a - b, length);
    if (d >= length / 2) d -= length;
    if (d < -length / 2) d += length;
    return d;
}

struct DeviceCloser {
    void operator()(ALCdevice* device) const { alcCloseDevice(device); }
};

struct ContextDestroyer {
    void operator()(ALCcontext* context) const {
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
};

// The OpenAL buffer format for a channel count, or AL_NONE when this device has none (then the clip is
// mixed down to mono).
ALenum BufferFormat(int channels) {
    switch (channels) {
        case 1:
            return AL_FORMAT_MONO16;
        case 2:
            return AL_FORMAT_STEREO16;
        case 4:
            return alGetEnumValue("AL_FORMAT_QUAD16");
        case 6:
            return alGetEnumValue("AL_FORMAT_51CHN16");
        case 7:
            return alGetEnumValue("AL_FORMAT_61CHN16");
        case 8:
            return alGetEnumValue("AL_FORMAT_71CHN16");
        default:
            return AL_NONE;
    }
}

std::vector<std::int16_t> MixDownToMono(const AudioClip& clip) {
    const auto channels = static_cast<std::size_t>(clip.channels());
    const auto pcm = clip.pcm();
    std::vector<std::int16_t> mono(pcm.size() / channels);
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        int sum = 0;
        for (std::size_t c = 0; c < channels; ++c) sum += pcm[frame * channels + c];
        mono[frame] = static_cast<std::int16_t>(sum / static_cast<int>(channels));
    }
    return mono;
}

}  // namespace

struct OpenALAudioBackend::Device {
    std::unique_ptr<ALCdevice, DeviceCloser> device;
    std::unique_ptr<ALCcontext, ContextDestroyer> context;
    LPALCRENDERSAMPLESSOFT render = nullptr;  // set for a loopback device only
};

// [SECTION] Opening

Result<std::unique_ptr<OpenALAudioBackend>> OpenALAudioBackend::Open(const std::string& deviceName) {
    auto device = std::make_unique<Device>();
    device->device.reset(alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str()));
    if (!device->device)
        return Error::Io(deviceName.empty()
                             ? std::string("OpenAL: no sound device opens")
                             : fmt::format("OpenAL: sound device '{}' does not open", deviceName));
    device->context.reset(alcCreateContext(device->device.get(), nullptr));
    if (!device->context) return Error::Io("OpenAL: the sound device opened but gave no context");
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(device)));
}

Result<std::unique_ptr<OpenALAudioBackend>> OpenALAudioBackend::OpenLoopback(int frequency) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return Error::Io("OpenAL: no loopback devices");
    // Function pointers come from alcGetProcAddress, so the build needs no extension prototypes.
    const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    const auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) return Error::Io("OpenAL: the loopback functions are missing");

    auto device = std::make_unique<Device>();
    device->device.reset(open(nullptr));
    if (!device->device) return Error::Io("OpenAL: the loopback device does not open");
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 0};
    device->context.reset(alcCreateContext(device->device.get(), attributes));
    if (!device->context)
        return Error::Io(
            fmt::format("OpenAL: the loopback device refuses 16-bit stereo at {} Hz", frequency));
    device->render = render;
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(device)));
}

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Device> device) : device_(std::move(device)) {
    ALCdevice* d = device_->device.get();
    if (const ALCchar* name = alcGetString(d, ALC_DEVICE_SPECIFIER)) deviceName_ = name;
    ALCint frequency = 0, refresh = 0;
    alcGetIntegerv(d, ALC_FREQUENCY, 1, &frequency);
    alcGetIntegerv(d, ALC_REFRESH, 1, &refresh);
    frequency_ = frequency;
    // Two mixing periods: the offset moves once per period, and the period being mixed may not show yet.
    granularity_ = std::max(kMinGranularity, refresh > 0 ? 2.0 / refresh : 0.05);
    Bind();
}

OpenALAudioBackend::~OpenALAudioBackend() {
    Bind();
    for (auto& [id, v] : voices_) {
        Detach(v);
        alDeleteSources(1, &v.source);
    }
    voices_.clear();
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    buffers_.clear();
}

bool OpenALAudioBackend::loopback() const {
    return device_->render != nullptr;
}

std::vector<std::int16_t> OpenALAudioBackend::Render(std::size_t frames) {
    if (!device_->render) return {};
    std::vector<std::int16_t> out(frames * 2);
    Bind();
    device_->render(device_->device.get(), out.data(), static_cast<ALCsizei>(frames));
    return out;
}

// OpenAL calls act on the current context; tests (and a device change) may hold two backends at once.
void OpenALAudioBackend::Bind() const {
    if (alcGetCurrentContext() != device_->context.get()) alcMakeContextCurrent(device_->context.get());
}

// [SECTION] Voices

OpenALAudioBackend::Voice* OpenALAudioBackend::Find(VoiceId voice) {
    const auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const OpenALAudioBackend::Voice* OpenALAudioBackend::Find(VoiceId voice) const {
    const auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

AudioBackend::VoiceId OpenALAudioBackend::CreateVoice() {
    Bind();
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return VoiceId::None;  // the device has no source to spare
    // Not positional: every voice sounds at the listener, at its own gain.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.f);
    const auto id = static_cast<VoiceId>(nextId_++);
    Voice v;
    v.source = source;
    voices_.emplace(id, std::move(v));
    return id;
}

void OpenALAudioBackend::DestroyVoice(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    Bind();
    Detach(*v);
    alDeleteSources(1, &v->source);
    voices_.erase(voice);
    ReleaseUnusedBuffers();
}

// [SECTION] Buffers

// The clip's buffer, uploaded on first use; 0 when the device refuses it.
std::uint32_t OpenALAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) {
        if (!it->second.clip.expired()) return it->second.buffer;
        // A clip that died left its buffer, and a new clip now has its address. Dead clips have no users.
        if (it->second.users == 0) alDeleteBuffers(1, &it->second.buffer);
        buffers_.erase(it);
    }
    ALenum format = BufferFormat(clip->channels());
    std::vector<std::int16_t> mono;
    std::span<const std::int16_t> pcm = clip->pcm();
    if (format == AL_NONE || format == 0) {
        mono = MixDownToMono(*clip);
        pcm = mono;
        format = AL_FORMAT_MONO16;
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        Debug::LogError(fmt::format("OpenAL: no buffer for clip '{}'", clip->name()));
        return 0;
    }
    alBufferData(buffer, format, pcm.data(), static_cast<ALsizei>(pcm.size_bytes()), clip->frequency());
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        Debug::LogError(
            fmt::format("OpenAL: clip '{}' does not upload ({})", clip->name(), alGetString(error)));
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.emplace(clip.get(), ClipBuffer{clip, buffer, 0});
    return buffer;
}

void OpenALAudioBackend::ReleaseUnusedBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired() && it->second.users == 0) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

// [SECTION] Playback

// Puts the voice at `time`, clamped (or wrapped, when looping) to a clip whose length is known.
void OpenALAudioBackend::Place(Voice& v, double time) {
    v.position = std::max(0.0, Finite(time));
    if (!v.clip || !v.clip->loaded()) return;
    const double length = v.clip->lengthAsDouble();
    if (v.loop && length > 0)
        v.position = std::fmod(v.position, length);
    else
        v.position = std::min(v.position, length);
}

// Takes the source off its buffer, so that the buffer can be released with its clip.
void OpenALAudioBackend::Detach(Voice& v) {
    alSourceStop(v.source);
    if (v.buffer == 0) return;
    alSourcei(v.source, AL_BUFFER, 0);
    for (auto& [clip, b] : buffers_)
        if (b.buffer == v.buffer) --b.users;
    v.buffer = 0;
}

void OpenALAudioBackend::Halt(Voice& v) {
    Detach(v);
    v.state = VoiceState::Stopped;
    v.position = 0;
    v.clip.reset();
}

// The source runs while the voice is Playing with a pitch above 0; otherwise it is paused where it is.
void OpenALAudioBackend::SyncRunning(const Voice& v) const {
    if (v.buffer == 0) return;
    ALint device = AL_INITIAL;
    alGetSourcei(v.source, AL_SOURCE_STATE, &device);
    const bool run = v.state == VoiceState::Playing && v.pitch > 0.f;
    if (run && (device == AL_INITIAL || device == AL_PAUSED))
        alSourcePlay(v.source);
    else if (!run && device == AL_PLAYING)
        alSourcePause(v.source);
}

// Moves the source to the voice's position. A non-looping voice placed at its end is stopped on the device
// (OpenAL refuses an offset at the end), so the next Update ends it as if it had played out.
void OpenALAudioBackend::SetDeviceOffset(const Voice& v) const {
    const double length = v.clip->lengthAsDouble();
    if (!v.loop && v.position >= length - kEndTolerance) {
        alSourceStop(v.source);
        return;
    }
    ALint device = AL_INITIAL;
    alGetSourcei(v.source, AL_SOURCE_STATE, &device);
    if (device == AL_STOPPED)
        alSourceRewind(v.source);  // played out: back to the start, then on to the offset
    alSourcef(v.source, AL_SEC_OFFSET, static_cast<ALfloat>(v.position));
    SyncRunning(v);
}

// Puts a Loaded clip on the source and starts it at the voice's position; false when it cannot play.
bool OpenALAudioBackend::Start(Voice& v) {
    if (v.clip->samples() == 0) return false;
    const std::uint32_t buffer = BufferFor(v.clip);
    if (buffer == 0) return false;
    alSourceRewind(v.source);
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    for (auto& [clip, b] : buffers_)
        if (b.buffer == buffer) ++b.users;
    v.buffer = buffer;
    alSourcei(v.source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    alSourcef(v.source, AL_GAIN, v.volume);
    if (v.pitch > 0.f) alSourcef(v.source, AL_PITCH, v.pitch);
    Place(v, v.position);
    SetDeviceOffset(v);
    return true;
}

void OpenALAudioBackend::Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, double startTime) {
    Voice* v = Find(voice);
    if (!v) return;
    Bind();
    if (!clip) {
        Halt(*v);
        return;
    }
    Detach(*v);
    v->clip = std::move(clip);
    v->state = VoiceState::Playing;
    Place(*v, startTime);
    // A clip still loading (or empty, or one the device refuses) is dealt with by the next Update.
    if (v->clip->loaded()) Start(*v);
}

void OpenALAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        Bind();
        Halt(*v);
    }
}

void OpenALAudioBackend::Pause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || v->state != VoiceState::Playing) return;
    Bind();
    v->state = VoiceState::Paused;
    SyncRunning(*v);
}

void OpenALAudioBackend::UnPause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || v->state != VoiceState::Paused) return;
    Bind();
    v->state = VoiceState::Playing;
    SyncRunning(*v);
}

void OpenALAudioBackend::Seek(VoiceId voice, double time) {
    Voice* v = Find(voice);
    if (!v || v->state == VoiceState::Stopped) return;
    Bind();
    Place(*v, time);
    if (v->buffer != 0) SetDeviceOffset(*v);
}

void OpenALAudioBackend::SetVolume(VoiceId voice, float volume) {
    Voice* v = Find(voice);
    if (!v || !std::isfinite(volume)) return;
    Bind();
    v->volume = std::clamp(volume, 0.f, 1.f);
    alSourcef(v->source, AL_GAIN, v->volume);
}

void OpenALAudioBackend::SetPitch(VoiceId voice, float pitch) {
    Voice* v = Find(voice);
    if (!v || !std::isfinite(pitch)) return;
    Bind();
    v->pitch = std::clamp(pitch, 0.f, kMaxPitch);
    // OpenAL would still creep along at a pitch of 0; the source is paused instead (SyncRunning).
    if (v->pitch > 0.f) alSourcef(v->source, AL_PITCH, v->pitch);
    SyncRunning(*v);
}

void OpenALAudioBackend::SetLoop(VoiceId voice, bool loop) {
    Voice* v = Find(voice);
    if (!v) return;
    Bind();
    v->loop = loop;
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

AudioBackend::VoiceState OpenALAudioBackend::state(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->state : VoiceState::Stopped;
}

double OpenALAudioBackend::position(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->state != VoiceState::Stopped ? v->position : 0.0;
}

// [SECTION] Update

void OpenALAudioBackend::Advance(Voice& v, double dt) {
    if (v.buffer == 0) {
        switch (v.clip->loadState()) {
            case AudioClip::LoadState::Unloaded:
            case AudioClip::LoadState::Loading:
                return;  // holds until the data is there
            case AudioClip::LoadState::Failed:
                Debug::LogWarning(
                    fmt::format("AudioClip '{}' failed to load; its sound stops", v.clip->name()));
                Halt(v);
                return;
            case AudioClip::LoadState::Loaded:
                if (!Start(v)) {
                    // An empty clip ends here, as the contract has it; a refused one has been logged.
                    Halt(v);
                    return;
                }
                break;
        }
    }
    ALint device = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &device);
    if (device == AL_STOPPED) {  // the device has played it to the end
        Halt(v);
        return;
    }
    ALfloat offset = 0.f;
    alGetSourcef(v.source, AL_SEC_OFFSET, &offset);
    const double length = v.clip->lengthAsDouble();
    const double reach = granularity_ * std::max(v.pitch, 0.f);
    const double step = v.position + dt * v.pitch;
    if (v.loop) {
        const double d = std::clamp(WrappedDifference(step, offset, length), -reach, reach);
        v.position = std::fmod(offset + d + length, length);
    } else {
        v.position = std::min(std::clamp(step, offset - reach, offset + reach), length);
    }
}

void OpenALAudioBackend::Update(float unscaledDeltaTime) {
    const double dt = std::max(0.0, Finite(unscaledDeltaTime));
    Bind();
    for (auto& [id, v] : voices_)
        if (v.state == VoiceState::Playing) Advance(v, dt);
    ReleaseUnusedBuffers();
}

}  // namespace easel
