// The logo clip "Hall/logo.mp4": two seconds of the studio logo fading in over white, encoded as a
// real H.264 (or MPEG-4 Part 2 when x264 is missing) video in an MP4 container through libav.

#include "Families.h"
#include "Widgets.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <stdexcept>
#include <string>

namespace assetgen {
namespace {

// Renders a short video frame by frame: drawFrame paints a cairo canvas, swscale converts it to
// YUV, the encoder compresses it and drainPackets passes the finished packets to the MP4 muxer.
// One canvas, one frame and one packet are reused for the whole clip. The order of calls matters:
// encoder options, opening the encoder, file header, frames, flush, trailer. Failures leave as
// exceptions, and the closer structs then release the libav objects held by the unique_ptrs.
constexpr int kWidth = 360, kHeight = 640, kFps = 25;
constexpr int kFrames = 2 * kFps;

// Libav reports errors as negative numbers, so zero and positive results pass.
// avformat_write_header, for one, may return a positive value on success.
void check(int result, const char* what) {
  if (result < 0) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, text, sizeof text);
    throw std::runtime_error(std::string(what) + ": " + text);
  }
}

struct FormatCloser {
  void operator()(AVFormatContext* oc) const {
    // The file handle is closed first because its pointer lives inside the context that the next
    // line frees.
    if (oc->pb) avio_closep(&oc->pb);
    avformat_free_context(oc);
  }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameCloser {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleCloser {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};

// Frame i: white ground, the logo fading in over the first half second, a slow zoom throughout.
void drawFrame(Canvas& canvas, const Canvas& logo, int i) {
  cairo_t* cr = canvas.cr();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  double t = static_cast<double>(i) / kFps;
  // Opacity is 0 at frame 0 and 0.48 at frame 6 (t = 0.24), and stays at 1 from frame 13 (t =
  // 0.52). The zoom has reached about 1.078 by the last frame, 49.
  double fade = std::min(1.0, t / 0.5);
  double zoom = 1.0 + 0.04 * t;
  cairo_save(cr);
  cairo_translate(cr, kWidth / 2.0, kHeight / 2.0);
  // Width and height are scaled separately, so a logo whose proportions differ from 360 x 640
  // would be stretched. The translations on either side make it grow from its centre.
  cairo_scale(cr, zoom * kWidth / logo.width(), zoom * kHeight / logo.height());
  cairo_translate(cr, -logo.width() / 2.0, -logo.height() / 2.0);
  cairo_set_source_surface(cr, logo.surface(), 0, 0);
  cairo_paint_with_alpha(cr, fade);
  cairo_restore(cr);
  // Pending drawing must reach memory before writeLogoClip reads the pixels directly.
  cairo_surface_flush(canvas.surface());
}

void drainPackets(AVCodecContext* codec, AVFormatContext* oc, AVStream* stream, AVPacket* packet) {
  for (;;) {
    int r = avcodec_receive_packet(codec, packet);
    // EAGAIN means the encoder wants another frame before it gives more, and EOF that the flush is
    // complete. Both are normal ends of this loop.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
    check(r, "avcodec_receive_packet");
    // The encoder counts in 1/25 s, but the muxer may have picked another stream time base while
    // writing the header, so timestamps are converted.
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    check(av_interleaved_write_frame(oc, packet), "av_interleaved_write_frame");
  }
}

void writeLogoClip(const std::filesystem::path& file, const Edition& edition) {
  av_log_set_level(AV_LOG_ERROR);
  AVFormatContext* rawFormat = nullptr;
  check(avformat_alloc_output_context2(&rawFormat, nullptr, "mp4", file.c_str()), "avformat_alloc_output_context2");
  std::unique_ptr<AVFormatContext, FormatCloser> oc(rawFormat);

  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_H264);
  if (!encoder) encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!encoder) throw std::runtime_error("no H.264 or MPEG-4 encoder in libavcodec");
  AVStream* stream = avformat_new_stream(oc.get(), nullptr);
  if (!stream) throw std::runtime_error("avformat_new_stream failed");
  std::unique_ptr<AVCodecContext, CodecCloser> codec(avcodec_alloc_context3(encoder));
  codec->width = kWidth;
  codec->height = kHeight;
  codec->time_base = {1, kFps};
  codec->framerate = {kFps, 1};
  codec->gop_size = kFps;
  // This format stores colour at half resolution both ways, so kWidth and kHeight must stay even.
  codec->pix_fmt = AV_PIX_FMT_YUV420P;
  codec->bit_rate = 600000;
  codec->thread_count = 1;
  // MP4 keeps the codec's setup data in the file header, not in the stream. The flag takes effect
  // only if set before avcodec_open2.
  if (oc->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (encoder->id == AV_CODEC_ID_H264) av_opt_set(codec->priv_data, "preset", "veryfast", 0);
  check(avcodec_open2(codec.get(), encoder, nullptr), "avcodec_open2");
  check(avcodec_parameters_from_context(stream->codecpar, codec.get()), "avcodec_parameters_from_context");
  stream->time_base = codec->time_base;
  check(avio_open(&oc->pb, file.c_str(), AVIO_FLAG_WRITE), "avio_open");
  check(avformat_write_header(oc.get(), nullptr), "avformat_write_header");

  std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
  frame->format = codec->pix_fmt;
  frame->width = kWidth;
  frame->height = kHeight;
  check(av_frame_get_buffer(frame.get(), 0), "av_frame_get_buffer");
  std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
  // Cairo's ARGB32 is BGRA in memory on little-endian machines.
  std::unique_ptr<SwsContext, ScaleCloser> scale(sws_getContext(
      kWidth, kHeight, AV_PIX_FMT_BGRA, kWidth, kHeight, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!scale) throw std::runtime_error("sws_getContext failed");

  Canvas logo = studioLogo(edition);
  Canvas canvas(kWidth, kHeight);
  for (int i = 0; i < kFrames; ++i) {
    drawFrame(canvas, logo, i);
    // The encoder may still hold a reference to the previous picture's buffer. This call gives the
    // frame a fresh buffer in that case, so sws_scale does not overwrite a picture still in use.
    check(av_frame_make_writable(frame.get()), "av_frame_make_writable");
    const std::uint8_t* src[1] = {cairo_image_surface_get_data(canvas.surface())};
    int srcStride[1] = {cairo_image_surface_get_stride(canvas.surface())};
    sws_scale(scale.get(), src, srcStride, 0, kHeight, frame->data, frame->linesize);
    frame->pts = i;
    check(avcodec_send_frame(codec.get(), frame.get()), "avcodec_send_frame");
    drainPackets(codec.get(), oc.get(), stream, packet.get());
  }
  // A null frame tells the encoder that no more input follows. It then releases the frames it was
  // holding back, which would otherwise be missing from the end of the clip.
  check(avcodec_send_frame(codec.get(), nullptr), "avcodec_send_frame (flush)");
  drainPackets(codec.get(), oc.get(), stream, packet.get());
  // The trailer step completes the MP4's index, without which players cannot read the file. It
  // needs the output still open, so it runs before the closers.
  check(av_write_trailer(oc.get()), "av_write_trailer");
}

}  // namespace

void addLogoClip(AssetCatalogue& catalogue) {
  // The studio's name is in the clip: one per edition.
  for (bool english : {false, true})
    catalogue.addFile(std::string(english ? kEnglishFolder : "") + "Hall/logo.mp4",
                      [english](const std::filesystem::path& file) { writeLogoClip(file, Edition{english}); });
}

}  // namespace assetgen
