// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/X11Client.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <xcb/xcb.h>

// Holds the xcb connection and the first screen's root window; root stays 0 when connecting fails.
struct X11Client::Impl {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;

    // Interns name, creating the atom if the server lacks it, and gives XCB_ATOM_NONE when no
    // reply comes; xcb allocates replies with malloc, so free releases them.
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }
};

X11Client::X11Client() : m(new Impl) {
    // With no display name, xcb_connect uses DISPLAY; it returns a connection object even on
    // failure, so the error check decides.
    m->connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m->connection))
        return;
    m->root = xcb_setup_roots_iterator(xcb_get_setup(m->connection)).data->root;
}

X11Client::~X11Client() {
    if (m->connection)
        xcb_disconnect(m->connection);
    delete m;
}

bool X11Client::IsConnected() const {
    return m->connection && !xcb_connection_has_error(m->connection);
}

unsigned X11Client::FindWindowByClass(const std::string& className) {
    if (!IsConnected())
        return 0;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(m->connection, xcb_query_tree(m->connection, m->root), nullptr);
    if (!tree)
        return 0;
    unsigned found = 0;
    xcb_window_t* children = xcb_query_tree_children(tree);
    // The root's children come in stacking order, bottom first; the loop stops at the first
    // viewable match.
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            m->connection, xcb_get_window_attributes(m->connection, children[i]), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!viewable)
            continue;
        // Reads at most 256 four-byte units of WM_CLASS, from its start, as STRING.
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            m->connection,
            xcb_get_property(m->connection, 0, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
            nullptr);
        if (property) {
            // WM_CLASS holds two strings, instance and class, each ending in a zero.
            const char* text = static_cast<const char*>(xcb_get_property_value(property));
            const std::string_view value(text, xcb_get_property_value_length(property));
            // Matches className anywhere in the instance or class string, so "rov" finds a window
            // of class "rovana".
            if (value.find(className) != std::string_view::npos)
                found = children[i];
            std::free(property);
        }
    }
    std::free(tree);
    return found;
}

bool X11Client::RequestClose(unsigned window) {
    if (!IsConnected() || !window)
        return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = m->Atom("WM_PROTOCOLS");
    event.data.data32[0] = m->Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With propagation off and an empty event mask, the event goes to the client that created
    // window.
    xcb_send_event(m->connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // Sending only queues the event; true means the flush wrote it, not that the window closed.
    return xcb_flush(m->connection) > 0;
}
