#include "media/MoviePlayer.h"

#include "base/ProgramFolder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>
#include <system_error>

namespace {

// An extension-bound strategy runs only for its own extensions: E_FAIL when the path has no
// extension at all, E_INVALIDARG when it has another one, so the next strategy is tried.
HRESULT CheckExtension(const std::string& path, std::initializer_list<const char*> accepted) {
    const PathExtension ext = GetPathExtension(path);
    if (!ext.found)
        return E_FAIL;
    std::string lower = ext.text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* candidate : accepted) {
        if (lower == candidate)
            return S_OK;
    }
    return E_INVALIDARG;
}

// Opening a movie makes the program folder the current directory, so the relative paths of
// the skin and the pages beside the program resolve from there.
void EnterProgramFolder() {
    const std::string folder = GetProgramFolder();
    if (folder.empty())
        return;
    std::error_code ec;
    std::filesystem::current_path(folder, ec);
}

} // namespace

PathExtension GetPathExtension(const std::string& path) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos)
        return {};
    return {true, path.substr(dot + 1)};
}

CMoviePlayer::CMoviePlayer(std::shared_ptr<IMediaPlatform> platform,
                           std::shared_ptr<IPlayerErrorReporter> reporter)
    : m_platform(std::move(platform)), m_reporter(std::move(reporter)) {}

CMoviePlayer::~CMoviePlayer() {
    // Reverse declaration order; the graph is not stopped here.
    m_pMediaPosition.reset();
    m_pMediaSeeking.reset();
    m_pMediaEvent.reset();
    m_pMediaControl.reset();
    m_pGraphBuilder.reset();
    m_pVideoWindow.reset();
    m_pBasicAudio.reset();
    m_pBasicVideo.reset();
}

// Whenever the references go together, the graph builder goes first and the video and audio
// interfaces last.
void CMoviePlayer::ReleaseAll() {
    m_pGraphBuilder.reset();
    m_pMediaControl.reset();
    m_pMediaEvent.reset();
    m_pMediaSeeking.reset();
    m_pMediaPosition.reset();
    m_pVideoWindow.reset();
    m_pBasicVideo.reset();
    m_pBasicAudio.reset();
}

bool CMoviePlayer::CreateFilterGraph() {
    ReleaseAll();
    std::shared_ptr<IGraphBuilder> graph;
    if (!m_platform || Failed(m_platform->CreateFilterGraph(&graph)) || !graph)
        return false;
    m_pGraphBuilder = std::move(graph);
    return true;
}

bool CMoviePlayer::OpenMovie(const std::string& path, WindowHandle owner, VideoRect rect) {
    m_nVideoWidth = 0;
    m_nVideoHeight = 0;
    if (path.empty()) {
        CloseMovie();
        return true;
    }
    // The previous movie is dropped with its graph; it is neither stopped nor detached first.
    m_bOpened = false;
    if (!CreateFilterGraph())
        return false;
    EnterProgramFolder();
    if (!BuildGraph(path))
        return false;
    if (Failed(QueryInterfaces()))
        return false;

    if (m_pBasicAudio)
        SetVolume(m_nSavedVolume);

    m_nVideoWidth = 0;
    m_nVideoHeight = 0;
    // A movie without a video stream is open all the same (it plays, pauses and seeks); it
    // just has no video window to attach.
    if (m_pBasicVideo) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        if (Succeeded(m_pBasicVideo->GetVideoSize(&width, &height))) {
            m_nVideoWidth = width;
            m_nVideoHeight = height;
        }
        if (owner) {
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

bool CMoviePlayer::BuildGraph(const std::string& path) {
    // The first strategy whose result is not a failure ends the search. What a failed
    // strategy added stays in the graph for the ones after it.
    if (Succeeded(RenderWmv(path)))
        return true;
    if (Succeeded(m_pGraphBuilder->RenderFile(path)))
        return true;
    if (Succeeded(RenderAvi(path)))
        return true;
    if (Succeeded(RenderAsyncReader(path)))
        return true;
    return Succeeded(m_pGraphBuilder->RenderFile(path));
}

HRESULT CMoviePlayer::QueryInterfaces() {
    HRESULT hr = m_pGraphBuilder->QueryMediaControl(&m_pMediaControl);
    if (Failed(hr))
        return hr;
    if (Failed(hr = m_pGraphBuilder->QueryMediaEvent(&m_pMediaEvent)))
        return hr;
    if (Failed(hr = m_pGraphBuilder->QueryMediaSeeking(&m_pMediaSeeking)))
        return hr;
    if (Failed(hr = m_pGraphBuilder->QueryMediaPosition(&m_pMediaPosition)))
        return hr;
    // A graph without a video or an audio stream has no such interface: that is no failure.
    auto optional = [](HRESULT result, auto& reference) {
        if (result == E_NOINTERFACE) {
            reference.reset();
            return S_OK;
        }
        return result;
    };
    if (Failed(hr = optional(m_pGraphBuilder->QueryVideoWindow(&m_pVideoWindow), m_pVideoWindow)))
        return hr;
    if (Failed(hr = optional(m_pGraphBuilder->QueryBasicVideo(&m_pBasicVideo), m_pBasicVideo)))
        return hr;
    return optional(m_pGraphBuilder->QueryBasicAudio(&m_pBasicAudio), m_pBasicAudio);
}

HRESULT CMoviePlayer::AddFilterByKind(FilterKind kind, const std::string& name,
                                      std::shared_ptr<IBaseFilter>* filter) {
    std::shared_ptr<IBaseFilter> made;
    HRESULT hr = m_platform->CreateFilter(kind, &made);
    if (Failed(hr))
        return hr;
    if (!made)
        return E_FAIL;
    std::string filterName = name;
    if (filterName.empty() && Failed(hr = made->QueryFilterInfo(&filterName)))
        return hr;
    hr = m_pGraphBuilder->AddFilter(made, filterName);
    if (Succeeded(hr) && filter)
        *filter = std::move(made);
    return hr;
}

HRESULT CMoviePlayer::LoadSource(const std::shared_ptr<IBaseFilter>& filter, const std::string& path) {
    std::shared_ptr<IFileSourceFilter> source;
    HRESULT hr = filter->QueryFileSource(&source);
    if (Failed(hr))
        return hr;
    if (!source)
        return E_NOINTERFACE;
    return source->Load(path);
}

HRESULT CMoviePlayer::RenderFirstPin(const std::shared_ptr<IBaseFilter>& filter) {
    std::shared_ptr<IEnumPins> pins;
    HRESULT hr = filter->EnumPins(&pins);
    if (Failed(hr))
        return hr;
    if (!pins)
        return E_FAIL;
    std::shared_ptr<IPin> pin;
    hr = pins->Next(&pin);
    if (hr != S_OK || !pin)
        return Failed(hr) ? hr : E_FAIL;
    return m_pGraphBuilder->Render(pin);
}

HRESULT CMoviePlayer::AddSourceAndLoad(FilterKind kind, const std::string& path,
                                       std::shared_ptr<IBaseFilter>* source) {
    // The source is named after the file it reads.
    HRESULT hr = AddFilterByKind(kind, path, source);
    if (Failed(hr))
        return hr;
    return LoadSource(*source, path);
}

HRESULT CMoviePlayer::RenderWmv(const std::string& path) {
    HRESULT hr = CheckExtension(path, {"wma", "wmv"});
    if (Failed(hr))
        return hr;
    std::shared_ptr<IBaseFilter> reader;
    if (Failed(hr = AddSourceAndLoad(FilterKind::AsyncReader, path, &reader)))
        return hr;
    // When the parser is installed it sits in the graph before rendering, so the reader is
    // connected through it; when it is not, rendering finds another way.
    AddFilterByKind(FilterKind::WmvParser, "WMV Parser", nullptr);
    return RenderFirstPin(reader);
}

HRESULT CMoviePlayer::RenderAvi(const std::string& path) {
    HRESULT hr = CheckExtension(path, {"avi"});
    if (Failed(hr))
        return hr;
    std::shared_ptr<IBaseFilter> source;
    if (Failed(hr = AddSourceAndLoad(FilterKind::AviSource, path, &source)))
        return hr;
    std::shared_ptr<IEnumPins> pins;
    if (Failed(hr = source->EnumPins(&pins)))
        return hr;
    if (!pins)
        return E_FAIL;
    int rendered = 0;
    std::shared_ptr<IPin> pin;
    while (pins->Next(&pin) == S_OK && pin) {
        if (m_pGraphBuilder->Render(pin) == S_OK)
            ++rendered;
        pin.reset();
    }
    // An AVI none of whose streams could be played is a failure, so the strategies after
    // this one get their turn instead of the movie opening with nothing to play.
    return rendered > 0 ? S_OK : E_CANNOT_RENDER;
}

HRESULT CMoviePlayer::RenderAsyncReader(const std::string& path) {
    std::shared_ptr<IBaseFilter> reader;
    const HRESULT hr = AddSourceAndLoad(FilterKind::AsyncReader, path, &reader);
    return Failed(hr) ? hr : RenderFirstPin(reader);
}

HRESULT CMoviePlayer::CloseMovie() {
    Stop();
    HRESULT result = S_OK;
    if (m_pVideoWindow)
        result = m_pVideoWindow->put_Owner(nullptr);
    ReleaseAll();
    m_nVideoWidth = 0;
    m_nVideoHeight = 0;
    m_bOpened = false;
    return result;
}

void CMoviePlayer::Play() {
    if (m_pMediaControl && Failed(m_pMediaControl->Run()))
        ReportPlayerError(PlayerError::Play);
}

void CMoviePlayer::Pause() {
    if (m_pMediaControl && Failed(m_pMediaControl->Pause()))
        ReportPlayerError(PlayerError::Pause);
}

void CMoviePlayer::Stop() {
    if (m_pMediaControl && Failed(m_pMediaControl->Stop()))
        ReportPlayerError(PlayerError::Stop);
}

bool CMoviePlayer::IsPlaying() {
    if (!m_pMediaControl)
        return false;
    FilterState state = State_Stopped;
    return Succeeded(m_pMediaControl->GetState(500, &state)) && state == State_Running;
}

bool CMoviePlayer::CheckMovieEnd() {
    if (!m_pMediaEvent)
        return true;
    bool ended = false;
    std::int32_t code = 0;
    while (m_pMediaEvent->GetEvent(&code, 0) == S_OK) {
        // A graph that aborted on an error plays no further: that ends the movie too, or
        // the playlist would wait on it for ever.
        if (code == EC_COMPLETE || code == EC_ERRORABORT)
            ended = true;
        m_pMediaEvent->FreeEventParams(code);
    }
    return ended;
}

std::int64_t CMoviePlayer::GetPosition() {
    std::int64_t position = 0;
    if (m_pMediaSeeking && Failed(m_pMediaSeeking->GetCurrentPosition(&position))) {
        ReportPlayerError(PlayerError::GetPosition);
        position = 0;
    }
    return position / kUnitsPerMillisecond;
}

std::int64_t CMoviePlayer::GetDuration() {
    std::int64_t duration = 0;
    if (m_pMediaSeeking) {
        m_pMediaSeeking->SetTimeFormat(TimeFormat::MediaTime);
        if (Failed(m_pMediaSeeking->GetDuration(&duration))) {
            ReportPlayerError(PlayerError::GetDuration);
            duration = 0;
        }
    }
    return duration / kUnitsPerMillisecond;
}

HRESULT CMoviePlayer::SetPosition(std::int32_t milliseconds) {
    if (!m_pMediaSeeking)
        return S_OK;
    std::int64_t current = static_cast<std::int64_t>(milliseconds) * kUnitsPerMillisecond;
    return m_pMediaSeeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, nullptr,
                                         AM_SEEKING_NoPositioning);
}

bool CMoviePlayer::SetRate(double rate) {
    return m_pMediaSeeking && m_pMediaSeeking->SetRate(rate) == S_OK;
}

HRESULT CMoviePlayer::SetVolume(std::int32_t level) {
    if (!m_pBasicAudio)
        return S_OK;
    // Levels 0..100 map onto hundredths of a decibel: 0 is silence (-10000), 100 full volume.
    return m_pBasicAudio->put_Volume(level * 100 - 10000);
}

std::int32_t CMoviePlayer::GetVolume() {
    std::int32_t raw = -10000;
    if (m_pBasicAudio)
        m_pBasicAudio->get_Volume(&raw);
    return (raw + 10000) / 100;
}

bool CMoviePlayer::IsMuted() {
    return GetVolume() == 0;
}

HRESULT CMoviePlayer::Mute(bool on) {
    if (!m_pBasicAudio)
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
    if (!m_pVideoWindow || !m_pMediaEvent || m_nVideoWidth == 0)
        return S_OK;
    HRESULT hr = m_pVideoWindow->put_Owner(owner);
    if (Failed(hr))
        return hr;
    if (Failed(hr = m_pVideoWindow->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)))
        return hr;
    // The video window's clicks and keys go to the owner, so a double-click on the video
    // reaches the main window.
    if (Failed(hr = m_pVideoWindow->put_MessageDrain(owner)))
        return hr;
    if (Failed(hr = m_pMediaEvent->SetNotifyWindow(owner, WM_GRAPHNOTIFY, 0)))
        return hr;
    return S_OK;
}

HRESULT CMoviePlayer::SetVideoRect(VideoRect rect) {
    return SetVideoWindowPosition(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

HRESULT CMoviePlayer::SetVideoWindowPosition(std::int32_t left, std::int32_t top, std::int32_t width,
                                             std::int32_t height) {
    if (!m_pVideoWindow || m_nVideoWidth == 0)
        return S_OK;
    const HRESULT hr = m_pVideoWindow->SetWindowPosition(left, top, width, height);
    if (Failed(hr))
        return ReportPlayerError(PlayerError::SetWindowPosition);
    return hr;
}

void CMoviePlayer::ShowVideoWindow(bool show) {
    if (!m_pVideoWindow || m_nVideoWidth == 0)
        return;
    if (Failed(m_pVideoWindow->put_Visible(show ? OATRUE : OAFALSE)))
        ReportPlayerError(PlayerError::ShowWindow);
}

bool CMoviePlayer::EnterFullScreen() {
    if (!m_pVideoWindow)
        return false;
    // The flag goes first so that it sticks even when the window refuses; the next movie
    // opens full screen too.
    m_bFullScreen = true;
    return m_pVideoWindow->put_FullScreenMode(OATRUE) == S_OK;
}

bool CMoviePlayer::LeaveFullScreen() {
    if (!m_pVideoWindow)
        return false;
    m_bFullScreen = false;
    return m_pVideoWindow->put_FullScreenMode(OAFALSE) == S_OK;
}

std::unique_ptr<std::uint8_t[]> CMoviePlayer::CaptureFrame(std::int32_t* size) {
    if (size)
        *size = 0;
    if (!m_pBasicVideo)
        return nullptr;
    std::int32_t needed = 0;
    m_pBasicVideo->GetCurrentImage(&needed, nullptr);
    if (needed <= 0)
        return nullptr;
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[needed]());
    if (!buffer)
        return nullptr;
    std::int32_t bufferSize = needed;
    // A frame that changed size between the two calls no longer fits: hand out nothing
    // rather than a buffer that holds no picture.
    if (Failed(m_pBasicVideo->GetCurrentImage(&bufferSize, buffer.get())))
        return nullptr;
    if (size)
        *size = needed;
    return buffer;
}

int CMoviePlayer::ReportPlayerError(PlayerError error) {
    if (!m_reporter)
        return IDOK;
    const PlayerErrorText text = GetPlayerErrorText(error);
    const std::string_view shown = m_reporter->IsChineseLocale() ? text.chinese : text.english;
    return m_reporter->ShowError(std::string(kPlayerErrorCaption), std::string(shown));
}
