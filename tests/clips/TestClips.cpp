/*
 * Encodes a run of solid-colour pictures as MPEG-4 and muxes them into an mp4. The encoder is
 * configured and opened first, its parameters are copied to the stream, and then the header is
 * written. Each colour fills an RGBA buffer, is converted to YUV 4:2:0 and goes through the
 * encoder to the muxer. A flush and the trailer end the file. Failed checks throw, and the
 * Writer's destructor releases whatever exists by then.
 */
#include "tests/clips/TestClips.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <stdexcept>

namespace TestClips {

namespace {

void Check(int r, const char* what) {
    if (r < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(r, text, sizeof text);
        throw std::runtime_error(std::string(what) + ": " + text);
    }
}

struct Writer {
    AVFormatContext* out = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* sws = nullptr;
    AVStream* stream = nullptr;
    // Also runs when WriteMp4 throws halfway, so members may still be null. The stream belongs to
    // `out` and goes with it; `pb` is closed first because it is reached through `out`.
    ~Writer() {
        sws_freeContext(sws);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (out) {
            if (out->pb) avio_closep(&out->pb);
            avformat_free_context(out);
        }
    }
    // One frame may yield no packet or several, so this reads until the encoder wants more input
    // (EAGAIN) or, after a flush, has no more (EOF). No frame can be sent after a flush.
    void Drain(bool flush) {
        Check(avcodec_send_frame(codec, flush ? nullptr : frame), "encode");
        for (;;) {
            int r = avcodec_receive_packet(codec, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
            Check(r, "encode");
            // The muxer may change the stream's time base when the header is written: pts 3 in
            // 1/10 s becomes 3072 in 1/10240 s.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            Check(av_interleaved_write_frame(out, packet), "write packet");
        }
    }
};

}  // namespace

void WriteMp4(const std::filesystem::path& path, const ClipShape& shape) {
    Writer w;
    Check(avformat_alloc_output_context2(&w.out, nullptr, "mp4", path.c_str()), "mp4 muxer");
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) throw std::runtime_error("no MPEG-4 encoder");
    w.stream = avformat_new_stream(w.out, nullptr);
    w.codec = avcodec_alloc_context3(encoder);
    w.codec->width = shape.width;
    w.codec->height = shape.height;
    w.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    w.codec->time_base = {1, shape.fps};
    w.codec->framerate = {shape.fps, 1};
    w.codec->gop_size = shape.keyFrameEvery;
    w.codec->max_b_frames = 0;
    w.codec->flags |= AV_CODEC_FLAG_QSCALE;
    w.codec->global_quality = FF_QP2LAMBDA * 2;
    // Must be set before the encoder opens, so that its headers land in the extradata copied to
    // the stream below.
    if (w.out->oformat->flags & AVFMT_GLOBALHEADER) w.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(w.codec, encoder, nullptr), "open encoder");
    Check(avcodec_parameters_from_context(w.stream->codecpar, w.codec), "stream parameters");
    w.stream->time_base = w.codec->time_base;
    w.stream->avg_frame_rate = {shape.fps, 1};
    Check(avio_open(&w.out->pb, path.c_str(), AVIO_FLAG_WRITE), "open output");
    Check(avformat_write_header(w.out, nullptr), "mp4 header");

    w.frame = av_frame_alloc();
    w.packet = av_packet_alloc();
    w.frame->format = AV_PIX_FMT_YUV420P;
    w.frame->width = shape.width;
    w.frame->height = shape.height;
    Check(av_frame_get_buffer(w.frame, 0), "frame buffer");
    w.sws = sws_getContext(shape.width, shape.height, AV_PIX_FMT_RGBA, shape.width, shape.height,
                           AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(shape.width * shape.height * 4));
    for (std::size_t i = 0; i < shape.colors.size(); ++i) {
        const Rgb c = shape.colors[i];
        for (std::size_t p = 0; p < rgba.size(); p += 4) {
            rgba[p] = c.r;
            rgba[p + 1] = c.g;
            rgba[p + 2] = c.b;
            rgba[p + 3] = 255;
        }
        // The encoder may still hold a reference to the last picture; this gives the frame its own
        // buffer before it is overwritten.
        Check(av_frame_make_writable(w.frame), "frame");
        const std::uint8_t* planes[1] = {rgba.data()};
        const int strides[1] = {shape.width * 4};
        sws_scale(w.sws, planes, strides, 0, shape.height, w.frame->data, w.frame->linesize);
        // Counts in units of 1/fps: at 10 fps, frame 5 shows at 0.5 s.
        w.frame->pts = static_cast<std::int64_t>(i);
        w.frame->quality = w.codec->global_quality;
        w.Drain(false);
    }
    // Packets still held in the encoder must be written before the trailer closes the file.
    w.Drain(true);
    Check(av_write_trailer(w.out), "mp4 trailer");
}

}  // namespace TestClips
