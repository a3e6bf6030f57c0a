/*
 * Decodes the picture track one frame at a time and keeps two frames: the current one and the
 * pending one after it. The constructor opens the file and fills the pending frame; advance() then
 * moves pending to current and decodes a new pending one. Only writeCurrent() converts to RGBA, so
 * a frame that is skipped costs decoding but no conversion. rewind() returns to the start by
 * seeking and clearing the decoder, then takes the same start() step as the constructor.
 */
#include "platform/media/video_decoder.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/media/container.h"
#include "platform/media/media_error.h"

namespace platform::media {

struct VideoDecoder::State {
    std::filesystem::path file;
    ffmpeg::Format format;
    OpenedStream video;
    AVRational timeBase{};
    // The stream's own start timestamp, subtracted from frame times so that the first picture is
    // at about 0 even when the track starts later.
    std::int64_t originPts = 0;
    double length = 0;
    ffmpeg::Packet packet{av_packet_alloc()};
    ffmpeg::Frame current{av_frame_alloc()};
    ffmpeg::Frame pending{av_frame_alloc()};
    bool hasPending = false;
    bool flushed = false;  // the null packet went in: only buffered frames remain
    long currentIndex = -1;
    ffmpeg::Scaler scaler;
    // The converted picture before it is copied out. swscale's vector code writes whole
    // vectors, past the end of a line of an unpadded buffer; FFmpeg's own frame buffers
    // have the padding and alignment it counts on.
    ffmpeg::Frame rgba{av_frame_alloc()};

    [[noreturn]] void fail(const std::string& what) const {
        throw MediaError("cannot play " + file.string() + ": " + what);
    }

    // With a time base of 1/10240, an origin of 0 and a timestamp of 2048, this gives 0.2 s. Times
    // before the origin are clamped to 0, and a frame without any timestamp also counts as 0.
    double secondsOf(const AVFrame& frame) const {
        const std::int64_t ts =
            frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
        if (ts == AV_NOPTS_VALUE) return 0;
        const double s = static_cast<double>(ts - originPts) * av_q2d(timeBase);
        return s < 0 ? 0 : s;
    }

    // Decodes the next picture into `pending`; false at the end of the track.
    bool decodePending() {
        av_frame_unref(pending.get());
        while (true) {
            // The decoder is asked for a picture before more is read, since one packet may release
            // several or none. EAGAIN means it wants input, so the packet sent below meets a
            // decoder ready to take it.
            const int got = avcodec_receive_frame(video.codec.get(), pending.get());
            if (got == 0) return true;
            if (got == AVERROR_EOF) return false;
            if (got != AVERROR(EAGAIN))
                fail("picture decoding failed (" + ffmpeg::errorText(got) + ")");
            if (flushed) return false;

            const int rc = av_read_frame(format.get(), packet.get());
            if (rc == AVERROR_EOF) {
                // Decoders can hold back pictures for reordering. The null packet makes them hand
                // those over, and the loop goes on receiving until the decoder reports its end.
                avcodec_send_packet(video.codec.get(), nullptr);  // flush the decoder
                flushed = true;
                continue;
            }
            if (rc < 0) fail("read failed (" + ffmpeg::errorText(rc) + ")");
            // A damaged packet costs one picture, not the movie: the decoder resyncs.
            if (packet->stream_index == video.index)
                avcodec_send_packet(video.codec.get(), packet.get());
            av_packet_unref(packet.get());
        }
    }

    void start() {
        hasPending = decodePending();
        currentIndex = -1;
        if (!hasPending) fail("no picture could be decoded");
    }
};

VideoDecoder::VideoDecoder(const std::filesystem::path& file) : state_(std::make_unique<State>()) {
    State& s = *state_;
    // Set first because fail() puts this path in its message.
    s.file = file;
    if (!s.packet || !s.current || !s.pending) s.fail("out of memory");
    s.format = openContainer(file);
    s.video = openStream(*s.format, AVMEDIA_TYPE_VIDEO, file);
    if (s.video.index < 0) s.fail("it has no picture track");
    if (s.video.codec->width <= 0 || s.video.codec->height <= 0) s.fail("no picture size");

    const AVStream* stream = s.format->streams[s.video.index];
    s.timeBase = stream->time_base;
    s.originPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // The stream duration counts in the stream's time base, the container's in AV_TIME_BASE units.
    // If neither is known, the length stays 0.
    if (stream->duration > 0)
        s.length = static_cast<double>(stream->duration) * av_q2d(s.timeBase);
    else if (s.format->duration > 0)
        s.length = static_cast<double>(s.format->duration) / AV_TIME_BASE;
    s.start();
}

VideoDecoder::~VideoDecoder() = default;

int VideoDecoder::width() const {
    return state_->video.codec->width;
}

int VideoDecoder::height() const {
    return state_->video.codec->height;
}

double VideoDecoder::length() const {
    return state_->length;
}

std::optional<double> VideoDecoder::nextFrameTime() const {
    if (!state_->hasPending) return std::nullopt;
    return state_->secondsOf(*state_->pending);
}

void VideoDecoder::advance() {
    State& s = *state_;
    if (!s.hasPending) return;
    av_frame_unref(s.current.get());
    // Hands over the buffers without copying pixels and leaves pending blank. The target must be
    // unreferenced first or its old buffers would leak. After the last picture, advance() does
    // nothing and the current one stays.
    av_frame_move_ref(s.current.get(), s.pending.get());
    ++s.currentIndex;
    s.hasPending = s.decodePending();
}

long VideoDecoder::currentFrameIndex() const {
    return state_->currentIndex;
}

void VideoDecoder::writeCurrent(render::Image& image) {
    State& s = *state_;
    const AVFrame& frame = *s.current;
    if (s.currentIndex < 0 || frame.width <= 0 || frame.height <= 0) return;
    // The call takes over the released context and returns it if the sizes and format still match;
    // otherwise it frees it and makes a new one. Width and height are the same on both sides, so
    // only the pixel format changes.
    s.scaler.reset(sws_getCachedContext(
        s.scaler.release(), frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
        frame.width, frame.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!s.scaler) s.fail("cannot convert its pictures to RGBA");
    AVFrame& out = *s.rgba;
    // The buffer is kept between calls and allocated again only when the picture size changes or
    // none exists yet.
    if (out.width != frame.width || out.height != frame.height || !out.data[0]) {
        av_frame_unref(&out);
        out.format = AV_PIX_FMT_RGBA;
        out.width = frame.width;
        out.height = frame.height;
        if (const int rc = av_frame_get_buffer(&out, 0); rc < 0)
            s.fail("cannot hold a converted picture (" + ffmpeg::errorText(rc) + ")");
    }
    sws_scale(s.scaler.get(), frame.data, frame.linesize, 0, frame.height, out.data, out.linesize);
    if (image.width != frame.width || image.height != frame.height)
        image.resize(frame.width, frame.height);
    // Lines are copied one by one because linesize may include padding, while the image is packed:
    // 54 pixels take exactly 216 bytes.
    const auto row = static_cast<std::size_t>(frame.width) * 4;
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(image.rgba.data() + row * static_cast<std::size_t>(y),
                    out.data[0] + static_cast<std::ptrdiff_t>(out.linesize[0]) * y, row);
    ++image.revision;
}

void VideoDecoder::rewind() {
    State& s = *state_;
    const int rc = av_seek_frame(s.format.get(), s.video.index, s.originPts, AVSEEK_FLAG_BACKWARD);
    if (rc < 0) s.fail("cannot seek to the start (" + ffmpeg::errorText(rc) + ")");
    // Drops pictures and references from before the seek and lets a decoder that was flushed at
    // the end accept packets again. The flushed flag must be cleared as well, or decodePending()
    // would report the end at the first EAGAIN.
    avcodec_flush_buffers(s.video.codec.get());
    av_frame_unref(s.current.get());
    s.flushed = false;
    s.start();
}

}  // namespace platform::media
