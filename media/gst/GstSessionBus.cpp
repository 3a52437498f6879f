// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// GstSession: the bus, the errors elements post, and what an error says about a movie.
#include "media/gst/GstSession.h"
#include "media/gst/GstSupport.h"
#include "mp4/CutShortMovie.h"

#include <QObject>

#include <utility>

GstBusSyncReply GstSession::OnSyncMessage(GstBus*, GstMessage* message, gpointer self) {
    auto* session = static_cast<GstSession*>(self);
    if (session->m_video->AnswerWindowRequest(message)) {
        gst_message_unref(message);
        return GST_BUS_DROP;
    }
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
    case GST_MESSAGE_ERROR:
        return GST_BUS_PASS;
    case GST_MESSAGE_ASYNC_DONE:
        // A seek has settled (or a change of state has finished): a seek that waits may run.
        session->OnSeekSettledAnyThread(false);
        session->OnStateMessageAnyThread();
        return GST_BUS_PASS;
    case GST_MESSAGE_STATE_CHANGED:
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(session->m_pipeline.get()))
            session->OnStateMessageAnyThread();
        break;
    case GST_MESSAGE_STEP_DONE: {
        {
            std::lock_guard lock(session->m_stepMutex);
            ++session->m_stepsDone;
        }
        session->QueueCatchUp(); // a step that waited may go
        break;
    }
    case GST_MESSAGE_APPLICATION:
        if (gst_message_has_name(message, gstsupport::kPostedErrorWake))
            return GST_BUS_PASS;
        break;
    case GST_MESSAGE_WARNING: {
        const MessageText text = ParseMessageText(message);
        GST_INFO("warning from %s: %s", text.source.c_str(), text.message.c_str());
        break;
    }
    default:
        break;
    }
    // Nobody reads anything else; keeping it would only fill the queue.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void GstSession::OnSeekSettledAnyThread(bool picture) {
    // With a video, its picture is what the user waits for: the sound's preroll after it does
    // not hold up the next seek of a drag.
    if (picture != m_hasPicture.load())
        return;
    m_settled.fetch_add(1);
    QueueCatchUp();
}

MediaEvent GstSession::NextEvent() {
    CatchUp();
    if (std::exchange(m_stallToTell, false))
        return MediaEvent::Error; // a change of state that never came about ends the movie
    for (;;) {
        GstRef<GstMessage> message = m_events->Pop();
        if (!message) {
            // An error that a bin kept to itself stops the movie all the same.
            if (GstRef<GstMessage> posted = TakePostedError()) {
                gstsupport::DumpOnError(m_pipeline.get(), "rovana-error");
                return MediaEvent::Error;
            }
            return MediaEvent::None;
        }
        switch (GST_MESSAGE_TYPE(message.get())) {
        case GST_MESSAGE_EOS:
            return MediaEvent::EndOfStream;
        case GST_MESSAGE_ERROR:
            ForgetPostedError(message.get());
            gstsupport::LogError(message.get());
            gstsupport::DumpOnError(m_pipeline.get(), "rovana-error");
            return MediaEvent::Error;
        default:
            continue; // settled seeks and wake-up calls: nothing the engine needs to hear
        }
    }
}

// ---- errors that no bin passed on (posted on any thread)

void GstSession::OnPostedError(GstElement* element, GstMessage* error) {
    {
        std::lock_guard lock(m_postedMutex);
        m_posted.push_back(
            {GstRef<GstElement>(element, RefMode::AddRef), GstRef<GstMessage>(error, RefMode::AddRef)});
    }
    // Wakes an open that waits on the bus; the error itself is judged there.
    gst_bus_post(m_bus.get(),
                 gst_message_new_application(GST_OBJECT(m_pipeline.get()),
                                             gst_structure_new_empty(gstsupport::kPostedErrorWake)));
}

GstRef<GstMessage> GstSession::TakePostedError() {
    std::lock_guard lock(m_postedMutex);
    for (auto it = m_posted.begin(); it != m_posted.end();) {
        GstElement* element = it->element.get();
        GstState current = GST_STATE_VOID_PENDING;
        GstState pending = GST_STATE_VOID_PENDING;
        if (!gst_object_has_as_ancestor(GST_OBJECT(element), GST_OBJECT(m_pipeline.get())) ||
            gst_element_get_state(element, &current, &pending, 0) == GST_STATE_CHANGE_FAILURE) {
            it = m_posted.erase(it); // taken out again, or failing so that its bin tries another
            continue;
        }
        if (pending != GST_STATE_VOID_PENDING) {
            ++it; // still coming up: judged once it is up or has failed
            continue;
        }
        GstRef<GstMessage> error = std::move(it->message);
        m_posted.erase(it);
        gstsupport::LogError(error.get());
        return error;
    }
    return {};
}

void GstSession::ForgetPostedError(GstMessage* error) {
    std::lock_guard lock(m_postedMutex);
    std::erase_if(m_posted, [error](const PostedError& posted) { return posted.message.get() == error; });
}

void GstSession::ForgetPostedErrors() {
    std::lock_guard lock(m_postedMutex);
    m_posted.clear();
}

MediaError GstSession::Diagnose(GstMessage* message) const {
    // The demuxer says only that it found nothing to play; the file's boxes tell a camera's
    // recording cut off before it wrote its index, which the user may want to repair.
    if (IsCutShortMovieFile(m_location))
        return MediaError::CutShort;
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    const GErrorHandle held(error);
    if (!error)
        return MediaError::NotAMovie;
    if (error->domain == GST_RESOURCE_ERROR)
        return error->code == GST_RESOURCE_ERROR_NOT_FOUND ? MediaError::FileNotFound : MediaError::NotAFile;
    if (error->domain == GST_STREAM_ERROR && error->code == GST_STREAM_ERROR_CODEC_NOT_FOUND)
        return MediaError::NoPlayableStream;
    if (error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_MISSING_PLUGIN)
        return MediaError::NoPlayableStream;
    return MediaError::NotAMovie;
}
