// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// GstSession: making the pipeline for a movie and bringing it to its first frame.
#include "media/gst/GstSession.h"
#include "media/gst/GstSupport.h"
#include "media/gst/PostedErrorWatch.h"
#include "media/gst/SilentSink.h"
#include "media/gst/VideoDecoder.h"

#include <QObject>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <system_error>
#include <unistd.h>

using gstsupport::Make;

namespace {

// Opening never waits longer than this for a file to give up its streams or its first
// frame: a hostile file ends the attempt instead of hanging the player.
constexpr auto kOpenTimeout = std::chrono::seconds(5);

// Only a regular file that this process can read is opened: a folder or a missing path
// fails here, and a FIFO or device named like a movie could block for ever.
MediaError CheckReadableFile(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        return MediaError::FileNotFound;
    if (!std::filesystem::is_regular_file(status))
        return MediaError::NotAFile;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == EACCES || errno == EPERM ? MediaError::NoPermission : MediaError::NotAFile;
    ::close(fd);
    if (std::filesystem::file_size(path, ec) == 0 && !ec)
        return MediaError::EmptyFile;
    return MediaError::None;
}

MediaStream DescribeStream(const GstCaps* caps) {
    MediaStream stream;
    if (!caps || gst_caps_get_size(caps) == 0)
        return stream;
    const GstStructure* shape = gst_caps_get_structure(caps, 0);
    stream.format = gst_structure_get_name(shape);
    if (g_str_has_prefix(stream.format.c_str(), "video/"))
        stream.kind = StreamKind::Video;
    else if (g_str_has_prefix(stream.format.c_str(), "audio/"))
        stream.kind = StreamKind::Audio;
    int width = 0, height = 0, numerator = 0, denominator = 1;
    if (gst_structure_get_int(shape, "width", &width) && gst_structure_get_int(shape, "height", &height)) {
        stream.width = width;
        stream.height = height;
    }
    if (gst_structure_get_fraction(shape, "framerate", &numerator, &denominator) && denominator > 0) {
        stream.frameRateNumerator = numerator;
        stream.frameRateDenominator = denominator;
    }
    return stream;
}

} // namespace

GstSession::GstSession() = default;

std::unique_ptr<GstSession> GstSession::Create() {
    gstsupport::InitLogging();
    RegisterVideoDecoder();
    std::unique_ptr<GstSession> made(new GstSession());
    made->m_pipeline = GstRef<GstElement>(gst_pipeline_new(nullptr), RefMode::Adopt);
    if (!made->m_pipeline)
        return nullptr;
    {
        // The movie keeps time by the system's clock, and a sound device's sink follows it.
        // A sound server's sink that gave the clock could stay silent after a long pause,
        // its stream never started, while every sink waited for its clock to move: the
        // movie froze on Play.
        GstClock* system = gst_system_clock_obtain();
        gst_pipeline_use_clock(GST_PIPELINE(made->m_pipeline.get()), system);
        gst_object_unref(system);
    }
    made->m_bus = GstRef<GstBus>(gst_element_get_bus(made->m_pipeline.get()), RefMode::Adopt);
    if (!made->m_bus)
        return nullptr;
    GstSession* self = made.get();
    made->m_events = std::make_unique<BusReader>(made->m_bus.get());
    made->m_mainThread = std::make_unique<QObject>();
    made->m_video = std::make_unique<GstVideoOutput>(
        [self] { gst_element_set_state(self->m_pipeline.get(), GST_STATE_NULL); },
        [self] { self->OnSeekSettledAnyThread(true); });
    gst_bus_set_sync_handler(made->m_bus.get(), &GstSession::OnSyncMessage, self, nullptr);
    PostedErrorWatch::Watch(made->m_pipeline.get(), [self](GstElement* element, GstMessage* error) {
        self->OnPostedError(element, error);
    });
    return made;
}

GstSession::~GstSession() {
    // Stop listening, bring every streaming thread to a halt, then let go.
    PostedErrorWatch::Unwatch(m_pipeline.get());
    gst_bus_set_sync_handler(m_bus.get(), nullptr, nullptr, nullptr);
    gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
    m_video.reset();
    {
        std::lock_guard lock(m_mutex);
        m_volume.reset();
        m_silentSound.reset();
    }
    m_signals.clear();
    ForgetPostedErrors();
    m_mainThread.reset();
    // The decoders' streaming threads freed their frames into per-thread malloc arenas;
    // hand those pages back now that the movie is gone, or a long playlist leaves the
    // player holding the high-water mark of every arena.
    malloc_trim(0);
}

MediaError GstSession::Open(const std::string& uri, const StreamChooser& choose) {
    if (m_built)
        return MediaError::Refused;
    const GCharHandle filename(g_filename_from_uri(uri.c_str(), nullptr, nullptr));
    if (!filename)
        return MediaError::InvalidArgument;
    m_location = filename.get();
    if (const MediaError unreadable = CheckReadableFile(m_location); unreadable != MediaError::None)
        return unreadable;
    GstRef<GstElement> source = Make("filesrc");
    GstRef<GstElement> decoder = Make("decodebin");
    if (!source || !decoder)
        return MediaError::Refused;
    g_object_set(source.get(), "location", m_location.c_str(), nullptr);
    {
        std::lock_guard lock(m_mutex);
        m_choose = choose;
    }
    m_signals.emplace_back(decoder.get(), "pad-added", G_CALLBACK(&GstSession::OnDecodedPad), this);
    m_signals.emplace_back(decoder.get(), "unknown-type", G_CALLBACK(&GstSession::OnUnknownType), this);
    m_signals.emplace_back(decoder.get(), "autoplug-select", G_CALLBACK(&GstSession::OnAutoplugSelect), this);
    if (!gst_bin_add(GST_BIN(m_pipeline.get()), source.get()) ||
        !gst_bin_add(GST_BIN(m_pipeline.get()), decoder.get()) ||
        !gst_element_link(source.get(), decoder.get()))
        return MediaError::Refused;

    MediaError result = MediaError::NotAMovie;
    if (gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE)
        result = AwaitPreroll();
    else if (GstRef<GstMessage> error(gst_bus_pop_filtered(m_bus.get(), GST_MESSAGE_ERROR), RefMode::Adopt);
             error)
        result = Diagnose(error.get());
    if (result == MediaError::None) {
        std::lock_guard lock(m_mutex);
        if (std::none_of(m_streams.begin(), m_streams.end(), [](const MediaStream& s) { return s.played; }))
            result = MediaError::NoPlayableStream;
        else if (m_silentSound && !m_hasPicture)
            TellPlace(m_silentSound.get());
    }
    if (result != MediaError::None) {
        GST_INFO("opening %s failed: %d", m_location.c_str(), static_cast<int>(result));
        gstsupport::DumpOnError(m_pipeline.get(), "rovana-open-failed");
        gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
        m_events->Flush();
        ForgetPostedErrors();
        return result;
    }
    m_built = true;
    m_stopped = true;
    m_target = GST_STATE_PAUSED;
    m_changeSettled = true;
    {
        std::lock_guard lock(m_mutex);
        for (const MediaStream& stream : m_streams)
            if (stream.played && stream.kind == StreamKind::Video && stream.frameRateNumerator > 0) {
                m_frameNs =
                    std::int64_t(GST_SECOND) * stream.frameRateDenominator / stream.frameRateNumerator;
                break;
            }
    }
    return MediaError::None;
}

MediaError GstSession::AwaitPreroll() {
    const auto deadline = std::chrono::steady_clock::now() + kOpenTimeout;
    const auto watched = GstMessageType(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR | GST_MESSAGE_EOS |
                                        GST_MESSAGE_APPLICATION);
    for (;;) {
        if (GstRef<GstMessage> posted = TakePostedError())
            return Diagnose(posted.get());
        if (std::chrono::steady_clock::now() >= deadline) {
            GST_WARNING("%s gave no first frame in time", m_location.c_str());
            return MediaError::TimedOut;
        }
        GstRef<GstMessage> message(gst_bus_timed_pop_filtered(m_bus.get(), 20 * GST_MSECOND, watched),
                                   RefMode::Adopt);
        if (!message)
            continue;
        switch (GST_MESSAGE_TYPE(message.get())) {
        case GST_MESSAGE_ERROR:
            ForgetPostedError(message.get());
            gstsupport::LogError(message.get());
            return Diagnose(message.get());
        case GST_MESSAGE_EOS:
            GST_INFO("%s ended before anything played", m_location.c_str());
            return MediaError::NoPlayableStream;
        case GST_MESSAGE_ASYNC_DONE:
            return MediaError::None;
        default:
            break; // an error was posted somewhere in the pipeline: looked at on the next round
        }
    }
}

// ---- the streams decodebin finds (streaming threads)

void GstSession::OnDecodedPad(GstElement*, GstPad* pad, gpointer self) {
    static_cast<GstSession*>(self)->AttachStream(pad);
}

void GstSession::OnUnknownType(GstElement*, GstPad*, GstCaps* caps, gpointer self) {
    auto* session = static_cast<GstSession*>(self);
    MediaStream stream = DescribeStream(caps);
    stream.decodable = false;
    GST_INFO("no decoder for %s", stream.format.c_str());
    std::lock_guard lock(session->m_mutex);
    session->m_streams.push_back(std::move(stream));
}

gint GstSession::OnAutoplugSelect(GstElement*, GstPad*, GstCaps*, GstElementFactory* factory, gpointer self) {
    // decodebin's own answers: plug the factory, or hand the stream over as it is.
    constexpr gint kTry = 0, kExpose = 1;
    auto* session = static_cast<GstSession*>(self);
    if (SoundOutput::DecodesSound(factory) && !session->m_sound.HasDevice()) {
        GST_INFO("no sound device: %s is not plugged", GST_OBJECT_NAME(factory));
        return kExpose;
    }
    return kTry;
}

void GstSession::AttachStream(GstPad* pad) {
    GstRef<GstCaps> caps(gst_pad_get_current_caps(pad), RefMode::Adopt);
    if (!caps)
        caps = GstRef<GstCaps>(gst_pad_query_caps(pad, nullptr), RefMode::Adopt);
    MediaStream stream = DescribeStream(caps.get());
    stream.decodable = true;
    bool take = false;
    {
        std::lock_guard lock(m_mutex);
        take = m_choose && m_choose(stream, m_taken);
        if (take)
            m_taken.push_back(stream);
    }
    bool linked = false;
    if (take && stream.kind == StreamKind::Video) {
        const double rate = stream.frameRateDenominator > 0
                                ? double(stream.frameRateNumerator) / stream.frameRateDenominator
                                : 0.0;
        linked = AddChain(m_video->MakeChain(stream.width, stream.height, rate), pad);
        m_hasPicture = m_hasPicture || linked;
    } else if (take && stream.kind == StreamKind::Audio &&
               (!gstsupport::CapsNameStartsWith(caps.get(), "audio/x-raw") || !m_sound.HasDevice())) {
        // Sound left undecoded, as no sound device opened, or sound the movie holds as it is
        // played (PCM) with no device to play it on: a machine without a sound card still
        // plays the movie at its own pace.
        GstRef<GstElement> sink = MakeSilentSink();
        linked = AddChain({sink}, pad);
        if (linked) {
            std::lock_guard lock(m_mutex);
            m_silentSound = sink;
        }
    } else if (take && stream.kind == StreamKind::Audio) {
        const std::vector<GstRef<GstElement>> chain{
            Make("queue"), Make("audioconvert"), Make("audioresample"), Make("volume"), m_sound.TakeSink()};
        if (chain[3]) {
            std::lock_guard lock(m_mutex);
            m_volume = chain[3];
            g_object_set(m_volume.get(), "volume", gstsupport::VolumeFactor(m_volumeLevel), nullptr);
        }
        linked = AddChain(chain, pad);
    }
    if (!linked)
        Discard(pad);
    std::lock_guard lock(m_mutex);
    if (take && !linked) {
        // A stream that could not be given its output is not played: the next one of its
        // kind may be.
        const auto it = std::find_if(m_taken.rbegin(), m_taken.rend(),
                                     [&](const MediaStream& s) { return s.kind == stream.kind; });
        if (it != m_taken.rend())
            m_taken.erase(std::next(it).base());
    }
    stream.played = linked;
    m_streams.push_back(std::move(stream));
}

bool GstSession::AddChain(const std::vector<GstRef<GstElement>>& chain, GstPad* from) {
    if (chain.empty() || std::any_of(chain.begin(), chain.end(), [](const auto& e) { return !e; }))
        return false;
    std::vector<GstElement*> added;
    bool linked = true;
    for (const auto& element : chain) {
        if (!gst_bin_add(GST_BIN(m_pipeline.get()), element.get())) {
            linked = false;
            break;
        }
        added.push_back(element.get());
    }
    for (std::size_t i = 1; linked && i < added.size(); ++i)
        linked = gst_element_link(added[i - 1], added[i]);
    if (linked) {
        GstRef<GstPad> sink(gst_element_get_static_pad(added.front(), "sink"), RefMode::Adopt);
        linked = sink && gst_pad_link(from, sink.get()) == GST_PAD_LINK_OK;
    }
    if (!linked) {
        for (GstElement* element : added) {
            gst_element_set_state(element, GST_STATE_NULL);
            gst_bin_remove(GST_BIN(m_pipeline.get()), element);
        }
        return false;
    }
    // Downstream first, so no element pushes into one that is not ready.
    for (auto it = added.rbegin(); it != added.rend(); ++it)
        gst_element_sync_state_with_parent(*it);
    return true;
}

void GstSession::Discard(GstPad* pad) {
    // Left unlinked, a stream would stop the demuxer with "not linked". It may never bring a
    // buffer (a track of one sample, data that ends early), so the preroll does not wait for
    // one; the buffers it does bring are taken at the clock's pace.
    GstRef<GstElement> discard = MakeSilentSink();
    if (!discard)
        return;
    g_object_set(discard.get(), "async", FALSE, nullptr);
    AddChain({discard}, pad);
}

std::vector<MediaStream> GstSession::Streams() const {
    std::lock_guard lock(m_mutex);
    return m_streams;
}
