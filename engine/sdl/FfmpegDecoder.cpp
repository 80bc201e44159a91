// Whole-file audio decoding with FFmpeg, built as a module of its own that the game loads only
// while it decodes (see FfmpegDecoder.h).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <memory>

#include "FfmpegDecoder.h" // the length it refuses

namespace eng::sdl {

namespace {

// FFmpeg's free functions take the address of the pointer so they can null it. Here that only
// nulls the deleter's own copy, which is enough because the unique_ptr is letting go of its
// pointer anyway.
struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct ResamplerCloser {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Decodes one file for one call. The codec, frame and resampler are members because receive(),
// convert() and append() share them, while the format context and packet stay local to run().
class Decoder {
public:
    Decoder(int rate, int channels, std::vector<int16_t>& out) : rate_(rate), channels_(channels), out_(out) {}

    bool run(const std::string& path, std::string& error) {
        // Our own warning says what went wrong; FFmpeg's chatter would only repeat it.
        av_log_set_level(AV_LOG_FATAL);
        // Owned only after the open succeeds: on failure avformat_open_input frees the context
        // itself.
        AVFormatContext* rawFormat = nullptr;
        int rc = avformat_open_input(&rawFormat, path.c_str(), nullptr, nullptr);
        if (rc < 0) return fail(error, "cannot open: " + describe(rc));
        std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
        if ((rc = avformat_find_stream_info(format.get(), nullptr)) < 0)
            return fail(error, "no stream information: " + describe(rc));
        const AVCodec* codec = nullptr;
        // Also picks the decoder for the stream, which the codec context below is allocated and
        // opened with.
        const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        if (stream < 0 || !codec) return fail(error, "no audio stream");
        if (format->duration != AV_NOPTS_VALUE && format->duration > int64_t(kLongestDecodedSound) * AV_TIME_BASE)
            return fail(error, tooLong());
        codec_.reset(avcodec_alloc_context3(codec));
        if (!codec_) return fail(error, "out of memory");
        if ((rc = avcodec_parameters_to_context(codec_.get(), format->streams[stream]->codecpar)) < 0 ||
            (rc = avcodec_open2(codec_.get(), codec, nullptr)) < 0)
            return fail(error, "cannot open the decoder: " + describe(rc));

        std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
        frame_.reset(av_frame_alloc());
        if (!packet || !frame_) return fail(error, "out of memory");
        // Each packet read must be released before the next, including those of other streams,
        // which are skipped.
        while ((rc = av_read_frame(format.get(), packet.get())) >= 0) {
            if (packet->stream_index == stream) {
                rc = avcodec_send_packet(codec_.get(), packet.get());
                if (rc < 0 && rc != AVERROR(EAGAIN)) {
                    av_packet_unref(packet.get());
                    return fail(error, "cannot decode: " + describe(rc));
                }
                // Takes out every frame that is ready, so the decoder has room for the next
                // packet.
                if (!receive(error)) {
                    av_packet_unref(packet.get());
                    return false;
                }
            }
            av_packet_unref(packet.get());
        }
        // The loop ends on any negative code, and only end of file means the whole sound was read.
        if (rc != AVERROR_EOF) return fail(error, "cannot read: " + describe(rc));
        // A null packet makes the decoder give out the frames it still holds back; receive() then
        // runs until AVERROR_EOF.
        avcodec_send_packet(codec_.get(), nullptr); // drain
        if (!receive(error)) return false;
        // Without a single decoded frame there is no resampler to flush, and the empty output is
        // refused just below.
        if (resampler_ && !flushResampler(error)) return false;
        if (out_.empty()) return fail(error, "no samples");
        return true;
    }

private:
    // Empties the output, so a failure halfway through leaves no partial sound with the caller.
    // Returns false so that callers can return its result directly.
    bool fail(std::string& error, std::string why) {
        error = std::move(why);
        out_.clear();
        return false;
    }

    // True means the decoder has nothing more for now: it wants another packet (EAGAIN) or is
    // fully drained (EOF).
    bool receive(std::string& error) {
        for (;;) {
            int rc = avcodec_receive_frame(codec_.get(), frame_.get());
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return fail(error, "cannot decode: " + describe(rc));
            const bool ok = convert(error);
            av_frame_unref(frame_.get());
            if (!ok) return false;
        }
    }

    // Set up from the first decoded frame, whose format, rate and layout are what swr_convert will
    // be given.
    bool openResampler(std::string& error) {
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, channels_);
        AVChannelLayout inLayout;
        // A frame that names no speaker layout gets the default one for its channel count, so two
        // channels become stereo; a count of zero is taken as mono.
        if (frame_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame_->ch_layout.nb_channels == 0) {
            av_channel_layout_default(&inLayout, frame_->ch_layout.nb_channels > 0 ? frame_->ch_layout.nb_channels : 1);
        } else {
            av_channel_layout_copy(&inLayout, &frame_->ch_layout);
        }
        SwrContext* raw = nullptr;
        int rc = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_S16, rate_, &inLayout,
                                     AVSampleFormat(frame_->format), frame_->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&inLayout);
        av_channel_layout_uninit(&outLayout);
        // Owned before the check, so a context that fails to initialise is still freed.
        resampler_.reset(raw);
        if (rc < 0 || !raw || (rc = swr_init(raw)) < 0) return fail(error, "cannot resample: " + describe(rc));
        return true;
    }

    bool convert(std::string& error) {
        if (!resampler_ && !openResampler(error)) return false;
        // An upper bound per channel, counting samples the resampler still holds: 1024 samples
        // from 44100 to 48000 Hz need room for about 1115.
        const int room = swr_get_out_samples(resampler_.get(), frame_->nb_samples);
        if (room < 0) return fail(error, "cannot resample");
        return append(const_cast<const uint8_t**>(frame_->extended_data), frame_->nb_samples, room, error);
    }

    // Null input makes swr_convert give out the samples it kept back for filtering; without this
    // the end of the sound would be lost.
    bool flushResampler(std::string& error) {
        const int room = swr_get_out_samples(resampler_.get(), 0);
        return room <= 0 || append(nullptr, 0, room, error);
    }

    static std::string tooLong() {
        char text[48];
        std::snprintf(text, sizeof text, "longer than %d s", kLongestDecodedSound);
        return text;
    }

    // Counts here are per channel, while the vector holds every channel's values. It grows by the
    // upper bound and shrinks to what came: with 2 channels, 2000 values used, room 1115 and 1100
    // got, it goes to 4230, then to 4200.
    bool append(const uint8_t** in, int inCount, int room, std::string& error) {
        const size_t used = out_.size();
        // A file that lies about its length stops at the longest sound all the same.
        if (used + size_t(room) * size_t(channels_) > size_t(kLongestDecodedSound) * size_t(rate_) * size_t(channels_))
            return fail(error, tooLong());
        out_.resize(used + size_t(room) * size_t(channels_));
        // Taken after the resize, which may move the buffer. One pointer is enough because
        // AV_SAMPLE_FMT_S16 interleaves the channels.
        uint8_t* dst = reinterpret_cast<uint8_t*>(out_.data() + used);
        const int got = swr_convert(resampler_.get(), &dst, room, in, inCount);
        if (got < 0) return fail(error, "cannot resample: " + describe(got));
        out_.resize(used + size_t(got) * size_t(channels_));
        return true;
    }

    int rate_, channels_;
    // The caller's vector, filled in place, so it must outlive the decoder.
    std::vector<int16_t>& out_;
    std::unique_ptr<AVCodecContext, CodecCloser> codec_;
    std::unique_ptr<AVFrame, FrameCloser> frame_;
    // Null until the first frame has been decoded.
    std::unique_ptr<SwrContext, ResamplerCloser> resampler_;
};

} // namespace

} // namespace eng::sdl

// The module's one entry point, looked up by name when the module is loaded.
extern "C" __attribute__((visibility("default"))) bool fwDecodeAudioFile(const char* path, int rate, int channels,
                                                                          std::vector<int16_t>* samples,
                                                                          std::string* error) {
    // Cleared before the format check, so a refused call leaves no old samples either.
    samples->clear();
    if (rate <= 0 || channels <= 0) {
        *error = "bad output format";
        return false;
    }
    // The temporary decoder frees its FFmpeg objects before this call returns.
    return eng::sdl::Decoder(rate, channels, *samples).run(path, *error);
}
