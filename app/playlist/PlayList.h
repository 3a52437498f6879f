// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playlist/PlayListItem.h"
#include "app/playlist/PlayListView.h"

#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

// The movies the user gathered, in the order they were added, with the one that plays
// marked current. The list view is an optional mirror: row by row it shows the number,
// the title and a state image (0 idle, 1 current, 2 held) of each item.
//
// Indices are 0-based positions in the chain. Returned paths point into their item and
// stay valid until that item is removed; null means none.
class CPlayList {
public:
    static constexpr int kIdle = 0;
    static constexpr int kCurrent = 1;
    static constexpr int kHeld = 2; // paused or stepping backward

    CPlayList();
    virtual ~CPlayList();
    CPlayList(const CPlayList&) = delete;
    CPlayList& operator=(const CPlayList&) = delete;

    // Sets the mirror (null detaches). Items already listed get their rows.
    void Attach(std::shared_ptr<IPlayListView> view);

    // Appends a movie and its row; false (nothing added) when the path yields no title.
    bool AddItem(std::string_view path);
    // Appends a recording of several channels as one item: its row is the main channel's
    // (the first), its Remarks say which channels it has. One channel is AddItem's.
    bool AddRecording(const Recording& recording);
    // The channels of the item at index (main first); empty for a movie of one lens or
    // when there is no such item.
    std::vector<ChannelFile> GetItemChannels(int index) const;
    // The item at index becomes the recording of these channels (its own path first), its
    // Remarks with it; false when there is no such item or channels[0] is not its path.
    bool SetItemChannels(int index, const std::vector<ChannelFile>& channels);
    // Index of the first item that is the same movie as path, or -1: its path is byte for
    // byte the same, or names the same file (device and inode) as path does now.
    int FindItem(std::string_view path) const;
    // Path of the item at index (the first item for any index <= 0); null past the end.
    const char* GetItemPath(int index) const;
    // Makes the item at index current and returns its path. A negative index selects the
    // first item, the one whose path comes back; an index past the end leaves no item
    // current and returns null.
    const char* SelectItem(int index);
    // Moves on to the item after the current one (the first when none was current).
    const char* NextItem();
    int GetCurrentIndex() const { return m_nCurrent; }
    int GetCount() const;
    // Path of the current item; null when none is current (an index of -1 does not stand
    // for the first item here).
    const char* GetCurrentPath() const;
    // Shows state image (kIdle, kCurrent or kHeld) on the item's row; false when there is
    // no such item, row or image.
    bool MarkItem(int index, int image);
    // Removes the selected rows and their items. True when the current item was among them
    // (no item is current then); otherwise the current index keeps naming the same item.
    bool RemoveSelected();
    // Removes the item at index and its row; false when there is none.
    bool RemoveAt(int index);
    // Removes every item (and row, while the view lives); no item is current afterwards.
    void RemoveAll();

private:
    bool AddItem(std::string_view path, std::vector<ChannelFile> channels);
    PlayListItem* ItemAt(int index) const;
    void LinkAtTail(PlayListItem* item); // the count is the caller's
    std::vector<PlayListItem*> Chain() const;
    bool ViewAlive() const { return m_pList && m_pList->IsAlive(); }
    // Drops the given chain positions (ascending) from the chain and frees their items;
    // returns true when the current item was among them.
    bool Unlink(const std::vector<PlayListItem*>& chain, const std::vector<bool>& removed);
    // Makes the rows show exactly the chain's items, numbered by their position: rows
    // that show no listed item go, items without a row get one back.
    void BringViewInStep();
    // The look-up tables of FindItem, kept with the chain.
    void Index(PlayListItem* item);
    void Forget(const PlayListItem* item);

    std::shared_ptr<IPlayListView> m_pList;
    int m_nCount = 0;
    int m_nCurrent = -1; // -1 or any index outside 0..m_nCount-1: none
    PlayListItem* m_pHead = nullptr;
    PlayListItem* m_pTail = nullptr;
    // Every item by its path and by the file it named when added, so that finding a movie
    // costs the same however long the list is.
    std::unordered_multimap<std::string_view, PlayListItem*> m_byPath;
    std::unordered_multimap<FileIdentity, PlayListItem*, FileIdentityHash> m_byFile;
    // Recursive: a view may signal back into the playlist (a slot reading the count)
    // while RemoveSelected holds the lock across the view's calls.
    mutable std::recursive_mutex m_lock;
};
