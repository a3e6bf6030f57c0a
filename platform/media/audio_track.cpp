/*
 * Turns the sound of a movie file into one in-memory clip of interleaved 16-bit stereo. Packets
 * are read from the container, those of the chosen audio stream go to the decoder, and each
 * decoded frame passes through the resampler onto the end of one growing sample vector. At the end
 * of the file the decoder is flushed first and the resampler second, because the decoder's last
 * frames still have to pass through the resampler.
 */
#include "platform/media/audio_track.h"

#include "platform/media/container.h"
#include "platform/media/media_error.h"

namespace platform::media {
namespace {

class StereoConverter {
  public:
    StereoConverter(AVCodecContext& codec, int frequency, const std::filesystem::path& file) {
        AVChannelLayout in{};
        // Some streams give only a channel count with no speaker order. The resampler needs a real
        // layout, so the default for that count is used: 2 channels become plain stereo.
        if (codec.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, codec.ch_layout.nb_channels);
        else
            av_channel_layout_copy(&in, &codec.ch_layout);
        AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
        SwrContext* raw = nullptr;
        int rc = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_S16, frequency, &in,
                                     codec.sample_fmt, codec.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        swr_.reset(raw);
        if (rc >= 0) rc = swr_init(swr_.get());
        if (rc < 0)
            throw MediaError("cannot play " + file.string() + ": cannot convert its sound (" +
                             ffmpeg::errorText(rc) + ")");
    }

    // Converts `frame` (null: what the resampler still holds) and appends it to `pcm`.
    void append(const AVFrame* frame, std::vector<std::int16_t>& pcm) {
        const int inFrames = frame ? frame->nb_samples : 0;
        // This is an upper bound in samples per channel, counting what the resampler already
        // holds. The vector grows by room * 2 values for the two interleaved channels, and is cut
        // back below to what was really made.
        const int room = swr_get_out_samples(swr_.get(), inFrames);
        if (room <= 0) return;
        const std::size_t at = pcm.size();
        pcm.resize(at + static_cast<std::size_t>(room) * 2);
        auto* out = reinterpret_cast<std::uint8_t*>(pcm.data() + at);
        const int made = swr_convert(
            swr_.get(), &out, room,
            frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr, inFrames);
        pcm.resize(at + static_cast<std::size_t>(made > 0 ? made : 0) * 2);
    }

  private:
    ffmpeg::Resampler swr_;
};

}  // namespace

AudioClipPtr loadAudioTrack(const std::filesystem::path& file, int frequency) {
    ffmpeg::Format format = openContainer(file);
    OpenedStream audio = openStream(*format, AVMEDIA_TYPE_AUDIO, file);
    if (audio.index < 0) return nullptr;
    StereoConverter converter(*audio.codec, frequency, file);

    ffmpeg::Packet packet{av_packet_alloc()};
    ffmpeg::Frame frame{av_frame_alloc()};
    if (!packet || !frame) throw MediaError("cannot play " + file.string() + ": out of memory");
    std::vector<std::int16_t> pcm;

    auto drain = [&] {
        while (avcodec_receive_frame(audio.codec.get(), frame.get()) >= 0) {
            converter.append(frame.get(), pcm);
            av_frame_unref(frame.get());
        }
    };
    // The decoder is drained after each packet, so it has room for the next one. The packet can be
    // released before draining because the decoder keeps its own reference to the data it needs.
    while (true) {
        const int rc = av_read_frame(format.get(), packet.get());
        if (rc == AVERROR_EOF) break;
        if (rc < 0)
            throw MediaError("cannot play " + file.string() + ": read failed (" +
                             ffmpeg::errorText(rc) + ")");
        // A damaged packet costs a few milliseconds of sound, not the whole movie.
        if (packet->stream_index == audio.index)
            avcodec_send_packet(audio.codec.get(), packet.get());
        av_packet_unref(packet.get());
        drain();
    }
    avcodec_send_packet(audio.codec.get(), nullptr);  // flush the decoder
    drain();
    converter.append(nullptr, pcm);
    return std::make_shared<const AudioClip>(file.filename().string(), frequency, 2,
                                             std::move(pcm));
}

}  // namespace platform::media
