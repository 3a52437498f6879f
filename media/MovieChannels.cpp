// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// CMoviePlayer: the other channels of the movie (a camera's rear and cabin lenses), each
// in a session of its own on the main session's clock. Every operation on the main movie
// is passed on; the channels never end the movie and never play sound.
#include "media/FrameCopy.h"
#include "media/MoviePlayer.h"
#include "media/OpenStrategy.h"

#include <algorithm>

namespace {

bool ChooseChannelStream(const MediaStream& stream, const std::vector<MediaStream>& taken) {
    // The main movie's sound is the one heard.
    return stream.kind == StreamKind::Video && ChooseStream(stream, taken);
}

} // namespace

ChannelPlaces PlaceChannelPictures(VideoPlace area, ChannelLayout layout) {
    switch (layout) {
    case ChannelLayout::PictureInPicture: {
        // A quarter of the area (half its width and height) in the lower right corner.
        const std::int32_t width = area.width / 2, height = area.height / 2;
        return {area, {area.left + area.width - width, area.top + area.height - height, width, height}};
    }
    case ChannelLayout::SideBySide: {
        const std::int32_t half = area.width / 2;
        return {{area.left, area.top, half, area.height},
                {area.left + half, area.top, area.width - half, area.height}};
    }
    case ChannelLayout::LargeOnly:
        break;
    }
    return {area, {area.left, area.top, 0, 0}};
}

bool CMoviePlayer::OpenChannels(const std::vector<MovieChannel>& channels) {
    CloseChannels();
    if (!m_session || !m_backend)
        return false;
    for (const MovieChannel& channel : channels) {
        // A lens that recorded nothing for this moment (its clip is missing from the card):
        // its place shows the panel.
        if (channel.path.empty()) {
            m_channels.push_back(OpenChannel{channel, nullptr, 0, false});
            continue;
        }
        std::unique_ptr<IMediaSession> session = m_backend->CreateSession();
        if (!session || session->Open(ToFileUri(channel.path), &ChooseChannelStream) != MediaError::None)
            continue;
        // A channel whose clock cannot be shared would drift: it is left out.
        if (session->ShareClockOf(*m_session) != MediaError::None)
            continue;
        OpenChannel open{channel, std::move(session)};
        open.session->GetDuration(&open.durationMs);
        if (m_owner)
            open.session->SetVideoOwner(m_owner);
        m_channels.push_back(std::move(open));
    }
    if (m_channels.empty())
        return false;
    ChannelsSeek(GetPosition(), SeekMode::Accurate);
    PlaceChannels();
    if (MainHeadingToPlay())
        ChannelsPlay();
    return true;
}

void CMoviePlayer::CloseChannels() {
    if (m_channels.empty())
        return;
    for (OpenChannel& channel : m_channels) {
        if (!channel.session)
            continue;
        channel.session->Stop();
        channel.session->SetVideoOwner(nullptr);
    }
    m_channels.clear();
    // The main picture has the area to itself again.
    if (HasVideoWindow() && m_area.width > 0)
        m_session->PlaceVideo(m_area);
}

bool CMoviePlayer::MainHeadingToPlay() {
    PlayState state = PlayState::Stopped;
    return m_session && m_session->GetState(0, &state) == MediaError::None && state == PlayState::Playing;
}

void CMoviePlayer::ChannelsPlay() {
    for (OpenChannel& channel : m_channels)
        if (channel.session)
            channel.session->PlayInStepWith(*m_session, channel.file.offsetMs);
    RefreshChannels();
}

void CMoviePlayer::ChannelsPause() {
    for (OpenChannel& channel : m_channels)
        if (channel.session)
            channel.session->Pause();
}

void CMoviePlayer::ChannelsStop() {
    for (OpenChannel& channel : m_channels)
        if (channel.session)
            channel.session->Stop();
    RefreshChannels();
}

void CMoviePlayer::ChannelsSeek(std::int64_t mainMs, SeekMode mode) {
    if (m_channels.empty())
        return;
    const bool playing = MainHeadingToPlay();
    for (OpenChannel& channel : m_channels) {
        if (!channel.session)
            continue;
        // A channel seeks paused and joins the main movie again from there: a seek while
        // playing would start it on a clock of its own.
        if (playing)
            channel.session->Pause();
        channel.session->Seek(std::max<std::int64_t>(0, mainMs - channel.file.offsetMs), mode);
    }
    if (playing && !m_bScrubbing)
        ChannelsPlay();
    else
        RefreshChannels();
}

void CMoviePlayer::ChannelsFollowPaused() {
    if (m_channels.empty())
        return;
    std::int64_t position = 0;
    if (m_session->GetPosition(&position) == MediaError::None)
        ChannelsSeek(position, SeekMode::Accurate);
}

void CMoviePlayer::PlaceChannels() {
    if (m_channels.empty() || !HasVideoWindow() || m_area.width <= 0)
        return;
    const ChannelPlaces places = PlaceChannelPictures(m_area, m_channelLayout);
    OpenChannel& other = m_channels.front();
    m_session->PlaceVideo(m_otherLarge ? places.small : places.large);
    if (!other.session) {
        // Nothing to show for the other lens: the panel stands in its place.
        m_session->ShowVideo(!m_otherLarge || places.small.width > 0);
        m_session->RaiseVideo();
        return;
    }
    other.session->PlaceVideo(m_otherLarge ? places.large : places.small);
    // A window of no size is hidden; the small one goes on top of the large one.
    if (m_otherLarge) {
        other.session->ShowVideo(other.shown);
        m_session->ShowVideo(places.small.width > 0);
        m_session->RaiseVideo();
    } else {
        m_session->ShowVideo(true);
        other.session->ShowVideo(other.shown && places.small.width > 0);
        other.session->RaiseVideo();
    }
    for (std::size_t i = 1; i < m_channels.size(); ++i)
        if (m_channels[i].session)
            m_channels[i].session->ShowVideo(false); // a third lens is there for its snapshot
}

void CMoviePlayer::RefreshChannels() {
    if (m_channels.empty())
        return;
    std::int64_t mainMs = 0;
    if (m_session->GetPosition(&mainMs) != MediaError::None)
        return;
    bool changed = false;
    for (OpenChannel& channel : m_channels) {
        const std::int64_t own = mainMs - channel.file.offsetMs;
        const bool shown =
            channel.session && own >= 0 && (channel.durationMs <= 0 || own < channel.durationMs);
        changed |= shown != channel.shown;
        channel.shown = shown;
    }
    if (changed)
        PlaceChannels();
}

std::int64_t CMoviePlayer::GetChannelPosition(int index) {
    std::int64_t position = 0;
    if (index >= 0 && index < GetChannelCount() && m_channels[index].session)
        m_channels[index].session->GetPosition(&position);
    return position;
}

bool CMoviePlayer::IsChannelShowing(int index) {
    RefreshChannels();
    return index >= 0 && index < GetChannelCount() && m_channels[index].shown;
}

void CMoviePlayer::SetChannelLayout(ChannelLayout layout, bool otherLarge) {
    m_channelLayout = layout;
    m_otherLarge = otherLarge;
    PlaceChannels();
}

std::unique_ptr<std::uint8_t[]> CMoviePlayer::CaptureChannelFrame(int index, std::int32_t* size) {
    if (index < 0 || index >= GetChannelCount() || !m_channels[index].session) {
        if (size)
            *size = 0;
        return nullptr;
    }
    return CopyFrame(m_channels[index].session->CaptureFrame(), size);
}

std::unique_ptr<std::uint8_t[]> CMoviePlayer::CaptureLargeFrame(std::int32_t* size) {
    if (m_otherLarge && !m_channels.empty())
        return CaptureChannelFrame(0, size);
    return CaptureFrame(size);
}

bool CMoviePlayer::IsOnSmallPicture(std::int32_t x, std::int32_t y) const {
    if (m_channels.empty() || m_channelLayout == ChannelLayout::LargeOnly)
        return false;
    const VideoPlace small = PlaceChannelPictures(m_area, m_channelLayout).small;
    return x >= small.left && x < small.left + small.width && y >= small.top && y < small.top + small.height;
}

bool CMoviePlayer::GetMissingChannelPlace(VideoPlace* place) {
    RefreshChannels();
    if (m_channels.empty() || m_channels.front().shown || m_area.width <= 0)
        return false;
    const ChannelPlaces places = PlaceChannelPictures(m_area, m_channelLayout);
    const VideoPlace where = m_otherLarge ? places.large : places.small;
    if (where.width <= 0 || where.height <= 0)
        return false;
    if (place)
        *place = where;
    return true;
}

void CMoviePlayer::MoveVideo(WindowHandle owner, VideoRect rect) {
    if (!HasVideoWindow())
        return;
    AttachVideoWindow(owner);
    for (OpenChannel& channel : m_channels)
        if (channel.session)
            channel.session->SetVideoOwner(owner);
    SetVideoRect(rect);
}
