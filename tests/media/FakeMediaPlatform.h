/*
 * A scripted media platform for engine tests. Every fake holds the same FakeWorld through a
 * shared_ptr: each call appends to its log, takes its result from per-name queues, and reads or
 * writes its state fields (play state, position, volume, image). FakeMediaPlatform makes a
 * FakeGraph and filters. The graph's Query methods each make a fresh fake named after its
 * interface. Those fakes and the graph log "release <name>" when destroyed, so tests can check the
 * order in which references go. RecordingReporter keeps the error reports instead of showing them.
 */
#pragma once

#include "media/MediaPort.h"
#include "media/PlayerErrorReporter.h"

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A hand-written media platform for testing the engine's logic. Every call is written to one
// log ("RenderFile a.mp4", "release MediaControl"); a call's result comes from a queue of
// scripted results for its name, S_OK once the queue is empty.
struct FakeWorld {
    // Every call in order, as "name" or "name argument"; GetEvent and the FakeReference
    // destructors append to it directly rather than through Call.
    std::vector<std::string> log;
    // Per-name queues of scripted results, filled by Script and drained front first by Call.
    std::map<std::string, std::deque<HRESULT>> results;

    // How many pins each enumerator yields before S_FALSE; it is read on every Next.
    int pinsPerFilter = 1;
    // Event codes handed out front first by FakeMediaEvent::GetEvent.
    std::deque<std::int32_t> events;
    // Changed by Run, Pause and Stop only when their scripted result succeeds; GetState reports it
    // whatever its own result.
    FilterState state = State_Stopped;
    std::int64_t position = 0;
    std::int64_t duration = 0;
    // Set by SetPositions to the requested start before its result is known; -1 until the first
    // seek.
    std::int64_t lastSeek = -1;
    double rate = 1.0;
    std::int32_t volume = 0;
    std::int32_t videoWidth = 640;
    std::int32_t videoHeight = 480;
    // The bytes GetCurrentImage copies out; its size is what the size query reports.
    std::vector<std::uint8_t> image;

    // Logs first, then takes the next scripted result. A name never scripted, or whose queue is
    // used up, gets S_OK: after Script("Run", {E_FAIL}) the first Run fails and the second
    // succeeds.
    HRESULT Call(const std::string& name, const std::string& argument = {}) {
        log.push_back(argument.empty() ? name : name + " " + argument);
        auto it = results.find(name);
        if (it == results.end() || it->second.empty())
            return S_OK;
        const HRESULT hr = it->second.front();
        it->second.pop_front();
        return hr;
    }
    // Appends to any results already queued for the name, so two Script calls for one name run
    // back to back.
    void Script(const std::string& name, std::initializer_list<HRESULT> hrs) {
        results[name].insert(results[name].end(), hrs);
    }
    // The log entries that start with prefix, in order.
    std::vector<std::string> Entries(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind at position 0 only matches at the start, so the prefix "Render" also returns
        // "RenderFile a.mp4" entries.
        for (const auto& entry : log)
            if (entry.rfind(prefix, 0) == 0)
                out.push_back(entry);
        return out;
    }
};

// Logs its release so the tests can check the order in which references go.
class FakeReference {
public:
    FakeReference(std::shared_ptr<FakeWorld> world, std::string name)
        : m_world(std::move(world)), m_name(std::move(name)) {}
    // Appends "release <name>" when the last shared_ptr to this interface goes, which is how tests
    // see release order.
    virtual ~FakeReference() { m_world->log.push_back("release " + m_name); }

protected:
    std::shared_ptr<FakeWorld> m_world;
    std::string m_name;
};

class FakePin final : public IPin {
public:
    explicit FakePin(std::string name) : name(std::move(name)) {}
    std::string name;
};

class FakeEnumPins final : public IEnumPins {
public:
    FakeEnumPins(std::shared_ptr<FakeWorld> world, std::string filter)
        : m_world(std::move(world)), m_filter(std::move(filter)) {}
    // The counter belongs to this enumerator, so each EnumPins call starts again at pin0. Pins are
    // named "<filter>.pin<n>", e.g. "AsyncReader.pin0".
    HRESULT Next(std::shared_ptr<IPin>* pin) override {
        if (m_next >= m_world->pinsPerFilter)
            return S_FALSE;
        *pin = std::make_shared<FakePin>(m_filter + ".pin" + std::to_string(m_next++));
        return S_OK;
    }

private:
    std::shared_ptr<FakeWorld> m_world;
    std::string m_filter;
    int m_next = 0;
};

class FakeFilter final : public IBaseFilter, public IFileSourceFilter {
public:
    FakeFilter(std::shared_ptr<FakeWorld> world, std::string kind)
        : m_world(std::move(world)), m_kind(std::move(kind)) {}
    // The enumerator is made only when the scripted EnumPins result succeeds; otherwise *pins is
    // left as it was.
    HRESULT EnumPins(std::shared_ptr<IEnumPins>* pins) override {
        const HRESULT hr = m_world->Call("EnumPins", m_kind);
        if (Succeeded(hr))
            *pins = std::make_shared<FakeEnumPins>(m_world, m_kind);
        return hr;
    }
    // The name is written before the call, so it is set even when QueryFilterInfo is scripted to
    // fail.
    HRESULT QueryFilterInfo(std::string* name) override {
        *name = m_kind + " own name";
        return m_world->Call("QueryFilterInfo", m_kind);
    }
    // Returns this same object as its file-source side through the aliasing constructor, sharing
    // ownership with m_self so the filter lives as long as either pointer does. Building a
    // shared_ptr from an empty weak_ptr throws std::bad_weak_ptr, so this needs m_self set, as
    // CreateFilter does.
    HRESULT QueryFileSource(std::shared_ptr<IFileSourceFilter>* source) override {
        const HRESULT hr = m_world->Call("QueryFileSource", m_kind);
        if (Succeeded(hr))
            *source = std::shared_ptr<IFileSourceFilter>(std::shared_ptr<FakeFilter>(m_self), this);
        return hr;
    }
    HRESULT Load(const std::string& path) override { return m_world->Call("Load", path); }

    // Filled by CreateFilter right after make_shared; it lets QueryFileSource hand out shared
    // ownership of this object.
    std::weak_ptr<FakeFilter> m_self;

private:
    std::shared_ptr<FakeWorld> m_world;
    std::string m_kind;
};

class FakeMediaControl final : public IMediaControl, FakeReference {
public:
    using FakeReference::FakeReference;
    HRESULT Run() override { return Change("Run", State_Running); }
    HRESULT Pause() override { return Change("Pause", State_Paused); }
    HRESULT Stop() override { return Change("Stop", State_Stopped); }
    // Reports the world's state even when the scripted GetState result is a failure; the timeout
    // is only logged.
    HRESULT GetState(std::int32_t timeoutMs, FilterState* state) override {
        *state = m_world->state;
        return m_world->Call("GetState", std::to_string(timeoutMs));
    }

private:
    // The play state moves only when the scripted result for the call succeeds.
    HRESULT Change(const char* name, FilterState to) {
        const HRESULT hr = m_world->Call(name);
        if (Succeeded(hr))
            m_world->state = to;
        return hr;
    }
};

class FakeMediaEvent final : public IMediaEventEx, FakeReference {
public:
    using FakeReference::FakeReference;
    // Reads the queue directly rather than through Call, so its result cannot be scripted and
    // nothing is logged when the queue is empty. A delivered event logs "GetEvent <code> wait
    // <timeout>".
    HRESULT GetEvent(std::int32_t* code, std::int32_t timeoutMs) override {
        if (m_world->events.empty())
            return static_cast<HRESULT>(0x80004004u); // E_ABORT: nothing queued
        *code = m_world->events.front();
        m_world->events.pop_front();
        m_world->log.push_back("GetEvent " + std::to_string(*code) + " wait " + std::to_string(timeoutMs));
        return S_OK;
    }
    HRESULT FreeEventParams(std::int32_t code) override {
        return m_world->Call("FreeEventParams", std::to_string(code));
    }
    // The window goes into the log only as whether one was passed, e.g. "SetNotifyWindow owner
    // 1025 0".
    HRESULT SetNotifyWindow(WindowHandle window, std::int32_t message, std::intptr_t instance) override {
        return m_world->Call("SetNotifyWindow",
                             Handle(window) + " " + std::to_string(message) + " " + std::to_string(instance));
    }
    // Turns a handle into "owner" or "null" for the log; FakeVideoWindow uses it too.
    static std::string Handle(WindowHandle window) { return window ? "owner" : "null"; }
};

class FakeMediaSeeking final : public IMediaSeeking, FakeReference {
public:
    using FakeReference::FakeReference;
    HRESULT SetTimeFormat(TimeFormat) override { return m_world->Call("SetTimeFormat"); }
    HRESULT GetDuration(std::int64_t* duration) override {
        const HRESULT hr = m_world->Call("GetDuration");
        if (Succeeded(hr))
            *duration = m_world->duration;
        return hr;
    }
    HRESULT GetCurrentPosition(std::int64_t* position) override {
        const HRESULT hr = m_world->Call("GetCurrentPosition");
        if (Succeeded(hr))
            *position = m_world->position;
        return hr;
    }
    // lastSeek takes *current before the scripted result is known. The stop flags are logged
    // whether or not a stop position was passed, e.g. "SetPositions 1500 1 nostop 0".
    HRESULT SetPositions(std::int64_t* current, std::uint32_t currentFlags, std::int64_t* stop,
                         std::uint32_t stopFlags) override {
        m_world->lastSeek = *current;
        return m_world->Call("SetPositions", std::to_string(*current) + " " + std::to_string(currentFlags) +
                                                 (stop ? " stop " : " nostop ") + std::to_string(stopFlags));
    }
    // The rate is stored before the call, so it changes even when SetRate is scripted to fail.
    HRESULT SetRate(double rate) override {
        m_world->rate = rate;
        return m_world->Call("SetRate");
    }
};

// Has no methods of its own; it is handed out by QueryMediaPosition and logs its release.
class FakeMediaPosition final : public IMediaPosition, FakeReference {
public:
    using FakeReference::FakeReference;
};

class FakeVideoWindow final : public IVideoWindow, FakeReference {
public:
    using FakeReference::FakeReference;
    HRESULT put_Owner(WindowHandle owner) override {
        return m_world->Call("put_Owner", FakeMediaEvent::Handle(owner));
    }
    HRESULT put_WindowStyle(std::int32_t style) override {
        return m_world->Call("put_WindowStyle", std::to_string(style));
    }
    HRESULT put_MessageDrain(WindowHandle drain) override {
        return m_world->Call("put_MessageDrain", FakeMediaEvent::Handle(drain));
    }
    // Logged as left,top,widthxheight, e.g. "SetWindowPosition 0,0,640x480".
    HRESULT SetWindowPosition(std::int32_t left, std::int32_t top, std::int32_t width,
                              std::int32_t height) override {
        return m_world->Call("SetWindowPosition", std::to_string(left) + "," + std::to_string(top) + "," +
                                                      std::to_string(width) + "x" + std::to_string(height));
    }
    HRESULT put_Visible(std::int32_t visible) override {
        return m_world->Call("put_Visible", std::to_string(visible));
    }
    HRESULT put_FullScreenMode(std::int32_t on) override {
        return m_world->Call("put_FullScreenMode", std::to_string(on));
    }
};

class FakeBasicVideo final : public IBasicVideo, FakeReference {
public:
    using FakeReference::FakeReference;
    HRESULT GetVideoSize(std::int32_t* width, std::int32_t* height) override {
        const HRESULT hr = m_world->Call("GetVideoSize");
        if (Succeeded(hr)) {
            *width = m_world->videoWidth;
            *height = m_world->videoHeight;
        }
        return hr;
    }
    // Takes two steps: a null buffer asks for the size, and a buffer receives the image. Both
    // steps draw on the one GetCurrentImage result queue. With a 54-byte image and *size of 40,
    // the copy is refused with E_OUTOFMEMORY and *size stays 40.
    HRESULT GetCurrentImage(std::int32_t* size, std::uint8_t* buffer) override {
        const HRESULT hr = m_world->Call("GetCurrentImage", buffer ? "buffer" : "size");
        if (Failed(hr))
            return hr;
        if (!buffer) {
            *size = static_cast<std::int32_t>(m_world->image.size());
            return S_OK;
        }
        if (*size < static_cast<std::int32_t>(m_world->image.size()))
            return E_OUTOFMEMORY;
        std::memcpy(buffer, m_world->image.data(), m_world->image.size());
        return S_OK;
    }
};

class FakeBasicAudio final : public IBasicAudio, FakeReference {
public:
    using FakeReference::FakeReference;
    // The stored volume changes only when the scripted result succeeds.
    HRESULT put_Volume(std::int32_t volume) override {
        const HRESULT hr = m_world->Call("put_Volume", std::to_string(volume));
        if (Succeeded(hr))
            m_world->volume = volume;
        return hr;
    }
    // Neither logged nor scriptable: it always returns S_OK with the stored volume.
    HRESULT get_Volume(std::int32_t* volume) override {
        *volume = m_world->volume;
        return S_OK;
    }
};

class FakeGraph final : public IGraphBuilder, FakeReference {
public:
    // Named "GraphBuilder", so its destruction logs "release GraphBuilder".
    explicit FakeGraph(std::shared_ptr<FakeWorld> world) : FakeReference(std::move(world), "GraphBuilder") {}
    HRESULT AddFilter(const std::shared_ptr<IBaseFilter>&, const std::string& name) override {
        return m_world->Call("AddFilter", name);
    }
    // The pin must be a FakePin, as FakeEnumPins hands out, for the static_cast to hold; its name
    // goes into the log.
    HRESULT Render(const std::shared_ptr<IPin>& pin) override {
        return m_world->Call("Render", static_cast<FakePin&>(*pin).name);
    }
    HRESULT RenderFile(const std::string& path) override { return m_world->Call("RenderFile", path); }

    HRESULT QueryMediaControl(std::shared_ptr<IMediaControl>* out) override {
        return Query<FakeMediaControl>("MediaControl", out);
    }
    HRESULT QueryMediaEvent(std::shared_ptr<IMediaEventEx>* out) override {
        return Query<FakeMediaEvent>("MediaEvent", out);
    }
    HRESULT QueryMediaSeeking(std::shared_ptr<IMediaSeeking>* out) override {
        return Query<FakeMediaSeeking>("MediaSeeking", out);
    }
    HRESULT QueryMediaPosition(std::shared_ptr<IMediaPosition>* out) override {
        return Query<FakeMediaPosition>("MediaPosition", out);
    }
    HRESULT QueryVideoWindow(std::shared_ptr<IVideoWindow>* out) override {
        return Query<FakeVideoWindow>("VideoWindow", out);
    }
    HRESULT QueryBasicVideo(std::shared_ptr<IBasicVideo>* out) override {
        return Query<FakeBasicVideo>("BasicVideo", out);
    }
    HRESULT QueryBasicAudio(std::shared_ptr<IBasicAudio>* out) override {
        return Query<FakeBasicAudio>("BasicAudio", out);
    }

private:
    // Logs "Query <name>" and, on success, makes a fresh fake named after the interface. Each call
    // therefore returns a new object, and each logs its own release.
    template <class Fake, class Interface>
    HRESULT Query(const std::string& name, std::shared_ptr<Interface>* out) {
        const HRESULT hr = m_world->Call("Query", name);
        if (Succeeded(hr))
            *out = std::make_shared<Fake>(m_world, name);
        return hr;
    }
};

class FakeMediaPlatform final : public IMediaPlatform {
public:
    explicit FakeMediaPlatform(std::shared_ptr<FakeWorld> world) : m_world(std::move(world)) {}
    HRESULT CreateFilterGraph(std::shared_ptr<IGraphBuilder>* graph) override {
        const HRESULT hr = m_world->Call("CreateFilterGraph");
        if (Succeeded(hr))
            *graph = std::make_shared<FakeGraph>(m_world);
        return hr;
    }
    HRESULT CreateFilter(FilterKind kind, std::shared_ptr<IBaseFilter>* filter) override {
        // The kind's integer value indexes this table, so only kinds whose value is 0, 1 or 2 have
        // a name to log.
        static const char* const names[] = {"AsyncReader", "WmvParser", "AviSource"};
        const std::string name = names[static_cast<int>(kind)];
        const HRESULT hr = m_world->Call("CreateFilter", name);
        if (Succeeded(hr)) {
            auto made = std::make_shared<FakeFilter>(m_world, name);
            // Set before the filter is handed out, so QueryFileSource can rebuild a shared_ptr to
            // it.
            made->m_self = made;
            *filter = made;
        }
        return hr;
    }

private:
    std::shared_ptr<FakeWorld> m_world;
};

// Records the reports instead of showing them.
class RecordingReporter final : public IPlayerErrorReporter {
public:
    // Returned by IsChineseLocale; tests set it to choose the locale the engine sees.
    bool chinese = false;
    struct Report {
        std::string caption;
        std::string text;
    };
    std::vector<Report> reports;

    bool IsChineseLocale() const override { return chinese; }
    // Keeps each report in order and always answers IDOK, as if the user pressed OK.
    int ShowError(const std::string& caption, const std::string& text) override {
        reports.push_back({caption, text});
        return IDOK;
    }
};
