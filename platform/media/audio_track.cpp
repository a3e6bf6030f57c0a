/*
 * Decodes a file's audio stream from start to end into one block of PCM. Each packet of that
 * stream goes to the decoder, the frames that come out go through PcmConverter, and the converted
 * samples are appended to a single vector that becomes the clip. Decoder and resampler both hold
 * samples back, so at the end each is emptied in turn, the decoder first.
 */
#include "platform/media/audio_track.h"

#include "platform/media/container.h"
#include "platform/media/media_error.h"

namespace platform::media {
namespace {

// To 16-bit at the output rate; mono stays mono, since the mixer puts it on both sides at
// full level (FFmpeg's upmix would lower it by 3 dB), anything else becomes stereo.
class PcmConverter {
  public:
    PcmConverter(AVCodecContext& codec, int frequency, const std::filesystem::path& file)
        : channels_(codec.ch_layout.nb_channels == 1 ? 1 : 2) {
        AVChannelLayout in{};
        // Some streams give a channel count but no speaker order. The default layout for that
        // count then stands in, as the resampler needs a definite one.
        if (codec.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, codec.ch_layout.nb_channels);
        else
            av_channel_layout_copy(&in, &codec.ch_layout);
        AVChannelLayout out{};
        av_channel_layout_default(&out, channels_);
        SwrContext* raw = nullptr;
        int rc = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_S16, frequency, &in,
                                     codec.sample_fmt, codec.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        // The handle takes ownership before the result is checked, so the throw below does not
        // leak the context.
        swr_.reset(raw);
        if (rc >= 0) rc = swr_init(swr_.get());
        if (rc < 0)
            throw MediaError("cannot play " + file.string() + ": cannot convert its sound (" +
                             ffmpeg::errorText(rc) + ")");
    }

    int channels() const { return channels_; }

    // Converts `frame` (null: what the resampler still holds) and appends it to `pcm`.
    void append(const AVFrame* frame, std::vector<std::int16_t>& pcm) {
        const int inFrames = frame ? frame->nb_samples : 0;
        const int room = swr_get_out_samples(swr_.get(), inFrames);
        if (room <= 0) return;
        const std::size_t at = pcm.size();
        // The vector grows by the most the resampler could return and is cut back to what it made.
        // In stereo, room for 1100 frames adds 2200 values, and 1024 frames made leave 2048 of
        // them; an error leaves none.
        pcm.resize(at + static_cast<std::size_t>(room * channels_));
        auto* out = reinterpret_cast<std::uint8_t*>(pcm.data() + at);
        const int made = swr_convert(
            swr_.get(), &out, room,
            frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr, inFrames);
        pcm.resize(at + static_cast<std::size_t>((made > 0 ? made : 0) * channels_));
    }

  private:
    int channels_;
    ffmpeg::Resampler swr_;
};

// The extension is compared exactly, case included, and any other one is opened as mp4.
const char* demuxerFor(const std::filesystem::path& file) {
    const auto extension = file.extension();
    if (extension == ".wav") return "wav";
    if (extension == ".ogg") return "ogg";
    return "mp4";
}

}  // namespace

AudioClipPtr loadAudioTrack(const std::filesystem::path& file, int frequency) {
    ffmpeg::Format format = openContainer(file, demuxerFor(file));
    OpenedStream audio = openStream(*format, AVMEDIA_TYPE_AUDIO, file);
    if (audio.index < 0) return nullptr;
    PcmConverter converter(*audio.codec, frequency, file);

    ffmpeg::Packet packet{av_packet_alloc()};
    ffmpeg::Frame frame{av_frame_alloc()};
    if (!packet || !frame) throw MediaError("cannot play " + file.string() + ": out of memory");
    std::vector<std::int16_t> pcm;

    auto drain = [&] {
        // One packet may yield several frames or none, so this reads until the decoder returns an
        // error code, which is also how it reports that it needs more input or has ended.
        while (avcodec_receive_frame(audio.codec.get(), frame.get()) >= 0) {
            converter.append(frame.get(), pcm);
            av_frame_unref(frame.get());
        }
    };
    while (true) {
        const int rc = av_read_frame(format.get(), packet.get());
        if (rc == AVERROR_EOF) break;
        if (rc < 0)
            throw MediaError("cannot play " + file.string() + ": read failed (" +
                             ffmpeg::errorText(rc) + ")");
        // A damaged packet costs a few milliseconds of sound, not the whole movie.
        if (packet->stream_index == audio.index)
            avcodec_send_packet(audio.codec.get(), packet.get());
        // Packets of other streams are released here too, before the next read reuses the same
        // packet.
        av_packet_unref(packet.get());
        drain();
    }
    avcodec_send_packet(audio.codec.get(), nullptr);  // flush the decoder
    drain();
    // Only now has the resampler had its last input; without this call the tail it still holds
    // would be missing from the clip.
    converter.append(nullptr, pcm);
    return std::make_shared<const AudioClip>(file.filename().string(), frequency,
                                             converter.channels(), std::move(pcm));
}

}  // namespace platform::media
