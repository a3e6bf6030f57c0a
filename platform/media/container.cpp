#include "platform/media/container.h"

#include <mutex>
#include <string>

#include "platform/media/media_error.h"

namespace platform::media {
namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
    throw MediaError("cannot play " + file.string() + ": " + what);
}

// The mp4 index says where every sample lives; a sample past the end of the file means the
// file was cut short. Checked up front so playback never ends early without a word.
void checkComplete(AVFormatContext& format, const std::filesystem::path& file) {
    const std::int64_t size = avio_size(format.pb);
    if (size <= 0) return;
    for (unsigned s = 0; s < format.nb_streams; ++s) {
        AVStream* stream = format.streams[s];
        const int entries = avformat_index_get_entries_count(stream);
        for (int i = 0; i < entries; ++i) {
            const AVIndexEntry* e = avformat_index_get_entry(stream, i);
            if (e && e->pos + e->size > size) fail(file, "the file is truncated");
        }
    }
}

}  // namespace

ffmpeg::Format openContainer(const std::filesystem::path& file, const char* demuxer) {
    // FFmpeg would write to stderr past the engine's log switch; what matters reaches the
    // engine's log as a MediaError, and damaged frames are concealed by the decoders.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });

    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) fail(file, "no such file");

    const AVInputFormat* format = av_find_input_format(demuxer);
    if (!format) fail(file, std::string("no ") + demuxer + " reader");
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* raw = nullptr;
    const std::string url = "file:" + file.string();
    const int rc = avformat_open_input(&raw, url.c_str(), format, &options);
    av_dict_free(&options);
    if (rc < 0)
        fail(file, std::string("not a readable ") + demuxer + " (" + ffmpeg::errorText(rc) + ")");
    ffmpeg::Format opened{raw};

    if (const int info = avformat_find_stream_info(opened.get(), nullptr); info < 0)
        fail(file, "unreadable stream table (" + ffmpeg::errorText(info) + ")");
    checkComplete(*opened, file);
    return opened;
}

OpenedStream openStream(AVFormatContext& format, AVMediaType type,
                        const std::filesystem::path& file) {
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(&format, type, -1, -1, &decoder, 0);
    if (index == AVERROR_STREAM_NOT_FOUND) return {};
    const char* kind = av_get_media_type_string(type);
    if (index < 0 || !decoder) fail(file, std::string("no decoder for its ") + kind + " stream");

    ffmpeg::Codec codec{avcodec_alloc_context3(decoder)};
    if (!codec) fail(file, "out of memory");
    if (avcodec_parameters_to_context(codec.get(), format.streams[index]->codecpar) < 0)
        fail(file, std::string("bad ") + kind + " stream parameters");
    codec->pkt_timebase = format.streams[index]->time_base;
    if (const int rc = avcodec_open2(codec.get(), decoder, nullptr); rc < 0)
        fail(file,
             std::string("cannot open the ") + kind + " decoder (" + ffmpeg::errorText(rc) + ")");
    return {index, std::move(codec)};
}

}  // namespace platform::media
