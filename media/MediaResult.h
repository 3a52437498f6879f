#pragma once

#include <cstdint>

// Result codes of the media port. The engine's logic was built around these values: a
// negative code is a failure, S_FALSE is a success that delivered nothing (the end of a pin
// list, an empty event queue), and E_NOINTERFACE tells "this graph has no such stream" from
// a real failure.
using HRESULT = std::int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
// The file named by a path does not exist.
inline constexpr HRESULT E_FILE_NOT_FOUND = static_cast<HRESULT>(0x80070002u);
// A filter kind whose component is not installed.
inline constexpr HRESULT E_CLASS_NOT_REGISTERED = static_cast<HRESULT>(0x80040154u);
// No combination of elements could play the stream.
inline constexpr HRESULT E_CANNOT_RENDER = static_cast<HRESULT>(0x80040218u);
// A wait ran out before the graph finished a state change.
inline constexpr HRESULT E_TIMEOUT = static_cast<HRESULT>(0x800705B4u);

constexpr bool Failed(HRESULT hr) {
    return hr < 0;
}
constexpr bool Succeeded(HRESULT hr) {
    return hr >= 0;
}
