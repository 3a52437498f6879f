// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/MoviePlayer.h"

#include "base/ProgramFolder.h"
#include "media/FrameCopy.h"
#include "media/OpenFailureText.h"
#include "media/OpenStrategy.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// Opening a movie makes the program folder the current directory, so the relative paths of
// the skin and the pages beside the program resolve from there.
void EnterProgramFolder() {
    const std::string folder = GetProgramFolder();
    if (folder.empty())
        return;
    std::error_code ec;
    std::filesystem::current_path(folder, ec);
}

HRESULT ToResult(MediaError error) {
    switch (error) {
    case MediaError::None:
        return S_OK;
    case MediaError::InvalidArgument:
        return E_INVALIDARG;
    default:
        return E_FAIL;
    }
}

// What SetVideoWindowPosition returns once its failure has been reported: the report's only
// button.
constexpr HRESULT kReportAcknowledged = 1;

} // namespace

CMoviePlayer::CMoviePlayer(std::shared_ptr<IMediaBackend> backend,
                           std::shared_ptr<IPlayerErrorReporter> reporter)
    : m_backend(std::move(backend)), m_reporter(std::move(reporter)) {}

CMoviePlayer::~CMoviePlayer() = default;

std::unique_ptr<IMediaSession> CMoviePlayer::OpenSession(const std::string& path) {
    const std::string uri = ToFileUri(path);
    for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
        std::unique_ptr<IMediaSession> session = m_backend ? m_backend->CreateSession() : nullptr;
        if (!session) {
            m_openError = MediaError::Refused;
            return nullptr;
        }
        m_openError = session->Open(uri, &ChooseStream);
        if (m_openError == MediaError::None)
            return session;
        if (!ShouldTryAgain(m_openError))
            return nullptr;
    }
    return nullptr;
}

bool CMoviePlayer::OpenMovie(const std::string& path, WindowHandle owner, VideoRect rect) {
    m_nVideoWidth = 0;
    m_nVideoHeight = 0;
    if (path.empty()) {
        CloseMovie();
        m_openError = MediaError::None;
        return true;
    }
    // The previous movie goes with its session; it is neither stopped nor detached first.
    CloseChannels();
    m_bOpened = false;
    m_session.reset();
    m_bHasVideo = m_bHasAudio = false;
    m_bScrubbing = false;
    m_scrubTarget = -1;
    EnterProgramFolder();
    m_session = OpenSession(path);
    if (!m_session) {
        // Said at once, never left as a black picture; a movie cut short is offered a repair
        // by the window instead.
        if (m_reporter) {
            const std::string text = OpenFailureText(m_openError, path, m_reporter->IsChineseLocale());
            if (!text.empty())
                m_reporter->ShowError(std::string(kPlayerErrorCaption), text);
        }
        return false;
    }

    const PlayedStreams played = FindPlayedStreams(m_session->Streams());
    m_bHasVideo = played.video;
    m_bHasAudio = played.audio;
    if (m_bHasAudio)
        SetVolume(m_nSavedVolume);
    // A movie without a picture is open all the same (it plays, pauses and seeks); it just
    // has no video window to attach.
    if (m_bHasVideo) {
        m_nVideoWidth = played.picture.width;
        m_nVideoHeight = played.picture.height;
        m_frameRateNumerator = played.picture.frameRateNumerator;
        m_frameRateDenominator = std::max(1, played.picture.frameRateDenominator);
        if (owner && m_nVideoWidth != 0) {
            AttachVideoWindow(owner);
            SetVideoRect(rect);
            ShowVideoWindow(true);
        }
    }
    m_bOpened = true;
    if (m_bFullScreen)
        EnterFullScreen();
    return true;
}

HRESULT CMoviePlayer::CloseMovie() {
    Stop();
    CloseChannels();
    HRESULT result = S_OK;
    if (HasVideoWindow())
        result = ToResult(m_session->SetVideoOwner(nullptr));
    m_session.reset();
    m_bHasVideo = m_bHasAudio = false;
    m_bScrubbing = false;
    m_scrubTarget = -1;
    m_nVideoWidth = 0;
    m_nVideoHeight = 0;
    m_bOpened = false;
    return result;
}

void CMoviePlayer::Play() {
    if (m_session && m_session->Play() != MediaError::None)
        ReportPlayerError(MediaError::Play);
    else if (!m_channels.empty())
        ChannelsPlay();
}

void CMoviePlayer::Pause() {
    if (m_session && m_session->Pause() != MediaError::None)
        ReportPlayerError(MediaError::Pause);
    ChannelsPause();
}

void CMoviePlayer::Stop() {
    if (m_session && m_session->Stop() != MediaError::None)
        ReportPlayerError(MediaError::Stop);
    ChannelsStop();
}

bool CMoviePlayer::IsPlaying() {
    if (!m_session)
        return false;
    // Never waits: the window asks on every tick. A change that never came about is said
    // once, and the movie then ends (CheckMovieEnd).
    PlayState state = PlayState::Stopped;
    const MediaError error = m_session->GetState(0, &state);
    if (!GetPlayerErrorText(error).english.empty())
        ReportPlayerError(error);
    return error == MediaError::None && state == PlayState::Playing;
}

bool CMoviePlayer::CheckMovieEnd() {
    if (!m_session)
        return true;
    bool ended = false;
    // Every event is taken, so an end is reported once. A movie that failed while playing
    // plays no further: that ends it too, or the playlist would wait on it for ever.
    for (MediaEvent event = m_session->NextEvent(); event != MediaEvent::None; event = m_session->NextEvent())
        ended = true;
    // The other channels end when the main movie does; one that ends first shows no picture.
    for (OpenChannel& channel : m_channels) {
        while (channel.session && channel.session->NextEvent() != MediaEvent::None) {
        }
    }
    RefreshChannels();
    return ended;
}

std::int64_t CMoviePlayer::GetPosition() {
    std::int64_t position = 0;
    if (m_session && m_session->GetPosition(&position) != MediaError::None) {
        ReportPlayerError(MediaError::GetPosition);
        position = 0;
    }
    return position;
}

std::int64_t CMoviePlayer::GetDuration() {
    std::int64_t duration = 0;
    if (m_session && m_session->GetDuration(&duration) != MediaError::None) {
        ReportPlayerError(MediaError::GetDuration);
        duration = 0;
    }
    return duration;
}

HRESULT CMoviePlayer::SetPosition(std::int32_t milliseconds) {
    if (!m_session)
        return S_OK;
    if (m_bScrubbing) {
        // A drag asks for many positions in a row: key frames come fast, and the picture
        // keeps up with the thumb.
        m_scrubTarget = milliseconds;
        const HRESULT result = ToResult(m_session->Seek(milliseconds, SeekMode::KeyFrame));
        ChannelsSeek(milliseconds, SeekMode::KeyFrame);
        return result;
    }
    const HRESULT result = ToResult(m_session->Seek(milliseconds, SeekMode::Accurate));
    ChannelsSeek(milliseconds, SeekMode::Accurate);
    return result;
}

void CMoviePlayer::SetScrubbing(bool dragging) {
    const bool ended = m_bScrubbing && !dragging;
    m_bScrubbing = dragging;
    // Where the drag let go, the picture shows exactly the frame asked for.
    if (ended && m_session && m_scrubTarget >= 0) {
        m_session->Seek(m_scrubTarget, SeekMode::Accurate);
        ChannelsSeek(m_scrubTarget, SeekMode::Accurate);
    }
    m_scrubTarget = -1;
}

bool CMoviePlayer::SetRate(double rate) {
    if (!m_session || m_session->SetRate(rate) != MediaError::None)
        return false;
    if (!m_channels.empty()) {
        for (OpenChannel& channel : m_channels) {
            if (!channel.session)
                continue;
            channel.session->Pause();
            channel.session->SetRate(rate);
        }
        ChannelsFollowPaused();
    }
    return true;
}

void CMoviePlayer::PauseForStep() {
    if (IsPlaying())
        Pause();
}

std::int64_t CMoviePlayer::FrameAt(std::int64_t milliseconds) const {
    // Positions come truncated to the millisecond, up to one short of a frame's start.
    return (milliseconds + 1) * m_frameRateNumerator /
           (1000 * static_cast<std::int64_t>(m_frameRateDenominator));
}

bool CMoviePlayer::StepForward(std::int32_t frames) {
    if (!HasVideoWindow() || frames <= 0)
        return false;
    PauseForStep();
    const bool stepped = m_session->StepForward(frames) == MediaError::None;
    ChannelsFollowPaused();
    return stepped;
}

bool CMoviePlayer::StepBackward(std::int32_t frames) {
    if (!HasVideoWindow() || frames <= 0 || m_frameRateNumerator <= 0)
        return false;
    PauseForStep();
    std::int64_t position = 0;
    if (m_session->GetPosition(&position) != MediaError::None)
        return false;
    const std::int64_t target = std::max<std::int64_t>(0, FrameAt(position) - frames);
    // The middle of the frame: an accurate seek there shows that frame and no neighbour,
    // however the milliseconds round.
    const std::int64_t perFrame1000 = 1000 * static_cast<std::int64_t>(m_frameRateDenominator);
    const std::int64_t middle = (2 * target + 1) * perFrame1000 / (2 * m_frameRateNumerator);
    // The picture follows without the window waiting for it.
    const bool stepped = m_session->Seek(middle, SeekMode::Accurate) == MediaError::None;
    ChannelsSeek(middle, SeekMode::Accurate);
    return stepped;
}

HRESULT CMoviePlayer::SetVolume(std::int32_t level) {
    if (!m_session || !m_bHasAudio)
        return S_OK;
    return ToResult(m_session->SetVolume(level));
}

std::int32_t CMoviePlayer::GetVolume() {
    if (!m_session || !m_bHasAudio)
        return 0;
    return m_session->GetVolume();
}

bool CMoviePlayer::IsMuted() {
    return GetVolume() == 0;
}

HRESULT CMoviePlayer::Mute(bool on) {
    if (!m_session || !m_bHasAudio)
        return S_OK;
    if (on) {
        if (IsMuted())
            return 1;
        m_nSavedVolume = GetVolume();
        return SetVolume(0);
    }
    if (IsMuted())
        return SetVolume(m_nSavedVolume);
    return S_OK;
}

HRESULT CMoviePlayer::AttachVideoWindow(WindowHandle owner) {
    if (!HasVideoWindow())
        return S_OK;
    // The video window's clicks and keys go to the owner, so a double-click on the video
    // reaches the main window.
    m_owner = owner;
    return ToResult(m_session->SetVideoOwner(owner));
}

HRESULT CMoviePlayer::SetVideoRect(VideoRect rect) {
    return SetVideoWindowPosition(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

HRESULT CMoviePlayer::SetVideoWindowPosition(std::int32_t left, std::int32_t top, std::int32_t width,
                                             std::int32_t height) {
    if (!HasVideoWindow())
        return S_OK;
    m_area = {left, top, width, height};
    if (m_session->PlaceVideo({left, top, width, height}) != MediaError::None) {
        ReportPlayerError(MediaError::SetWindowPosition);
        return kReportAcknowledged;
    }
    PlaceChannels();
    return S_OK;
}

void CMoviePlayer::ShowVideoWindow(bool show) {
    if (HasVideoWindow() && m_session->ShowVideo(show) != MediaError::None)
        ReportPlayerError(MediaError::ShowWindow);
}

bool CMoviePlayer::EnterFullScreen() {
    if (!m_session || !m_bHasVideo)
        return false;
    // The flag goes first so that it sticks even when the window refuses; the next movie
    // opens full screen too.
    m_bFullScreen = true;
    return m_session->SetFullScreen(true) == MediaError::None;
}

bool CMoviePlayer::LeaveFullScreen() {
    if (!m_session || !m_bHasVideo)
        return false;
    m_bFullScreen = false;
    return m_session->SetFullScreen(false) == MediaError::None;
}

std::unique_ptr<std::uint8_t[]> CMoviePlayer::CaptureFrame(std::int32_t* size) {
    if (size)
        *size = 0;
    if (!m_session || !m_bHasVideo)
        return nullptr;
    return CopyFrame(m_session->CaptureFrame(), size);
}

void CMoviePlayer::ReportPlayerError(MediaError error) {
    if (!m_reporter)
        return;
    const PlayerErrorText text = GetPlayerErrorText(error);
    const std::string_view shown = m_reporter->IsChineseLocale() ? text.chinese : text.english;
    m_reporter->ShowError(std::string(kPlayerErrorCaption), std::string(shown));
}
