// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playlist/PlayList.h"

#include "app/playlist/EventClip.h"
#include "app/playlist/PathCompare.h"
#include "app/playlist/PlayListTitle.h"

#include <algorithm>
#include <new>
#include <unordered_map>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Maps each item to its index in chain, so an item pointer carried by a row turns into a list
// position without walking the list.
std::unordered_map<const PlayListItem*, int> PositionsOf(const std::vector<PlayListItem*>& chain) {
    std::unordered_map<const PlayListItem*, int> positions;
    positions.reserve(chain.size());
    for (std::size_t i = 0; i < chain.size(); ++i) {
        positions.emplace(chain[i], static_cast<int>(i));
    }
    return positions;
}

} // namespace

CPlayList::CPlayList() = default;

CPlayList::~CPlayList() {
    // Clears the attached view's rows too, and frees every item.
    RemoveAll();
}

void CPlayList::Attach(std::shared_ptr<IPlayListView> view) {
    // Once a view is attached, its rows are reconciled with the items already listed.
    Lock lock(m_lock);
    m_pList = std::move(view);
    if (ViewAlive()) {
        BringViewInStep();
    }
}

bool CPlayList::AddItem(std::string_view path) {
    return AddItem(path, {});
}

bool CPlayList::AddRecording(const Recording& recording) {
    // An empty recording adds nothing; a one-channel one is added as a plain movie with no channel
    // list, so its remarks name no channels.
    if (recording.channels.empty()) {
        return false;
    }
    if (recording.channels.size() == 1) {
        return AddItem(recording.channels.front().path, {});
    }
    // The first channel's path becomes the row; the full list, main included, stays on the item.
    return AddItem(recording.channels.front().path, recording.channels);
}

std::vector<ChannelFile> CPlayList::GetItemChannels(int index) const {
    Lock lock(m_lock);
    // Returns a copy; a negative or out-of-range index gives an empty list.
    const PlayListItem* item = index >= 0 ? ItemAt(index) : nullptr;
    return item ? item->channels : std::vector<ChannelFile>{};
}

bool CPlayList::SetItemChannels(int index, const std::vector<ChannelFile>& channels) {
    Lock lock(m_lock);
    PlayListItem* item = index >= 0 ? ItemAt(index) : nullptr;
    // The first channel must be the item's own path, so the row keeps naming the main movie.
    if (!item || channels.empty() || channels.front().path != item->path) {
        return false;
    }
    // A single channel is stored as none, as AddRecording does.
    item->channels = channels.size() > 1 ? channels : std::vector<ChannelFile>{};
    // Remarks are rebuilt from the event state and the new channels, and only that row's remarks
    // are redrawn.
    item->remarks = ItemRemarks(IsEventClip(item->path), ChannelRemarks(item->channels));
    if (ViewAlive()) {
        if (const int row = m_pList->FindRow(item, index); row >= 0) {
            m_pList->RefreshRowRemarks(row);
        }
    }
    return true;
}

bool CPlayList::AddItem(std::string_view path, std::vector<ChannelFile> channels) {
    // No file name holds a NUL; such a path could never be opened.
    if (path.empty() || path.find('\0') != std::string_view::npos) {
        return false;
    }
    PlayListItem* item = nullptr;
    // Title, remarks and identity are worked out before the lock is taken; IsEventClip and
    // IdentifyFile call stat, and this keeps that work from holding up other callers.
    try {
        std::optional<std::string> title = MakePlayListTitle(path);
        if (!title) {
            // A path for which MakePlayListTitle gives no title is not listed.
            return false;
        }
        std::string remarks = ItemRemarks(IsEventClip(path), ChannelRemarks(channels));
        item = new PlayListItem{std::string(path), std::move(*title), IdentifyFile(path), std::move(channels),
                                std::move(remarks)};
    } catch (const std::bad_alloc&) {
        return false; // the file simply does not appear
    }
    int index = 0;
    {
        Lock lock(m_lock);
        try {
            // Index may fail after the path entry is in; Forget takes out whatever part was
            // entered before the item is freed.
            Index(item);
        } catch (const std::bad_alloc&) {
            Forget(item);
            delete item;
            return false;
        }
        LinkAtTail(item);
        // The new item's position is the old count: a fourth item gets 3 and is shown numbered 4.
        index = m_nCount++;
        item->position = index;
    }
    if (ViewAlive()) {
        // The row is appended after the lock has been released.
        m_pList->InsertRow(m_pList->GetRowCount(), index + 1, item->title, item);
    }
    return true;
}

int CPlayList::FindItem(std::string_view path) const {
    // The identity is read before locking, as in AddItem.
    const std::optional<FileIdentity> file = IdentifyFile(path);
    Lock lock(m_lock);
    std::vector<const PlayListItem*> matches;
    // Matches by exact path and, when the path names an existing file, by that file's identity, so
    // a link or another spelling finds the listed movie.
    for (auto [it, end] = m_byPath.equal_range(path); it != end; ++it) {
        matches.push_back(it->second);
    }
    if (file) {
        for (auto [it, end] = m_byFile.equal_range(*file); it != end; ++it) {
            // The listed file may have been deleted since, and its inode given to another.
            if (IdentifyFile(it->second->path) == file) {
                matches.push_back(it->second);
            }
        }
    }
    if (matches.empty()) {
        return -1;
    }
    // With several matches the earliest position wins; -1 means the movie is not listed.
    const auto first = std::min_element(matches.begin(), matches.end(), [](const auto* x, const auto* y) {
        return x->position < y->position;
    });
    return (*first)->position;
}

const char* CPlayList::GetItemPath(int index) const {
    Lock lock(m_lock);
    // A negative index reads the first item; the pointer returned points into the item's own path
    // string.
    const PlayListItem* item = ItemAt(std::max(index, 0));
    return item ? item->path.c_str() : nullptr;
}

const char* CPlayList::SelectItem(int index) {
    // The mutex is recursive, so the nested MarkItem and GetItemPath calls can lock it again.
    Lock lock(m_lock);
    if (index < 0) {
        // The item played for a negative index is the first one: make that the current one,
        // so that its row is marked and the next item after it is the second.
        index = m_nCount > 0 ? 0 : -1;
    }
    MarkItem(m_nCurrent, kIdle);
    // An index past the end marks nothing and returns null, but it still becomes the current
    // index.
    MarkItem(index, kCurrent);
    m_nCurrent = index;
    return GetItemPath(index);
}

const char* CPlayList::NextItem() {
    Lock lock(m_lock);
    MarkItem(m_nCurrent, kIdle);
    // Past the end the index rests at the count (none), however often this is called.
    const int next = m_nCurrent < m_nCount ? std::max(m_nCurrent + 1, 0) : m_nCount;
    MarkItem(next, kCurrent);
    m_nCurrent = next;
    return next < m_nCount ? GetItemPath(next) : nullptr;
}

const char* CPlayList::GetCurrentPath() const {
    Lock lock(m_lock);
    const PlayListItem* item = ItemAt(m_nCurrent);
    return item ? item->path.c_str() : nullptr;
}

int CPlayList::GetCount() const {
    Lock lock(m_lock);
    return m_nCount;
}

bool CPlayList::MarkItem(int index, int image) {
    Lock lock(m_lock);
    // Only states from kIdle to kHeld are accepted, and nothing is marked without a living view.
    if (image < kIdle || image > kHeld || !ViewAlive()) {
        return false;
    }
    const PlayListItem* item = ItemAt(index);
    if (!item) {
        return false;
    }
    // FindRow gets the item and its index; a negative row means the view holds no row for it.
    const int row = m_pList->FindRow(item, index);
    if (row < 0) {
        return false;
    }
    m_pList->SetRowState(row, image);
    return true;
}

bool CPlayList::RemoveSelected() {
    Lock lock(m_lock);
    if (!ViewAlive()) {
        return false;
    }
    std::vector<int> rows = m_pList->GetSelectedRows();
    const int rowCount = m_pList->GetRowCount();
    // Row numbers outside the view are dropped and duplicates removed before use.
    std::erase_if(rows, [&](int row) { return row < 0 || row >= rowCount; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) {
        return false;
    }
    // Rows are matched to items by the item they carry, not by their position: the view
    // may have been sorted or lost rows on its own.
    const std::vector<PlayListItem*> chain = Chain();
    const auto positions = PositionsOf(chain);
    std::vector<bool> removed(chain.size());
    for (const int row : rows) {
        // A selected row whose item is not in the list is removed from the view but frees nothing.
        const auto found = positions.find(m_pList->GetRowItem(row));
        if (found != positions.end()) {
            removed[found->second] = true;
        }
    }
    // Rows go first, then the items are freed; BringViewInStep then renumbers the rows and
    // restores any lost ones.
    m_pList->RemoveRows(rows);
    const bool currentRemoved = Unlink(chain, removed);
    BringViewInStep();
    // The caller learns whether the playing item was among those removed, since the current index
    // is then -1.
    return currentRemoved;
}

bool CPlayList::RemoveAt(int index) {
    Lock lock(m_lock);
    if (index < 0 || index >= m_nCount) {
        return false;
    }
    // The chain is taken before anything is freed, so chain[index] is the item at that position.
    const std::vector<PlayListItem*> chain = Chain();
    // Once the window is gone only the item is freed.
    if (ViewAlive()) {
        const int row = m_pList->FindRow(chain[index], index);
        if (row >= 0) {
            m_pList->RemoveRows({row});
        }
    }
    std::vector<bool> removed(chain.size());
    removed[index] = true;
    // Unlink's result is not used: any index in range returns true.
    Unlink(chain, removed);
    if (ViewAlive()) {
        BringViewInStep();
    }
    return true;
}

void CPlayList::RemoveAll() {
    Lock lock(m_lock);
    if (ViewAlive()) {
        // Every row from 0 to the view's count is removed in one call.
        std::vector<int> rows(m_pList->GetRowCount());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            rows[row] = static_cast<int>(row);
        }
        if (!rows.empty()) {
            m_pList->RemoveRows(rows);
        }
    }
    m_byPath.clear();
    m_byFile.clear();
    // next is read before the item is deleted.
    for (PlayListItem* item = m_pHead; item;) {
        PlayListItem* next = item->next;
        delete item;
        item = next;
    }
    m_pHead = nullptr;
    m_pTail = nullptr;
    m_nCount = 0;
    // With nothing listed there is no current item.
    m_nCurrent = -1;
}

PlayListItem* CPlayList::ItemAt(int index) const {
    if (index < 0 || index >= m_nCount) {
        return nullptr;
    }
    // Walk from the nearer end.
    if (index < m_nCount / 2) {
        PlayListItem* item = m_pHead;
        for (int i = 0; i < index; ++i) {
            item = item->next;
        }
        return item;
    }
    // e.g. with a count of 10, index 7 starts at the tail (9) and steps back twice.
    PlayListItem* item = m_pTail;
    for (int i = m_nCount - 1; i > index; --i) {
        item = item->prev;
    }
    return item;
}

void CPlayList::LinkAtTail(PlayListItem* item) {
    // The item becomes the last one; in an empty list it is the head as well.
    item->prev = m_pTail;
    item->next = nullptr;
    if (m_pTail) {
        m_pTail->next = item;
    } else {
        m_pHead = item;
    }
    m_pTail = item;
}

std::vector<PlayListItem*> CPlayList::Chain() const {
    std::vector<PlayListItem*> chain;
    // Items are listed head to tail, so chain[i] is the item at position i.
    chain.reserve(static_cast<std::size_t>(m_nCount));
    for (PlayListItem* item = m_pHead; item; item = item->next) {
        chain.push_back(item);
    }
    return chain;
}

bool CPlayList::Unlink(const std::vector<PlayListItem*>& chain, const std::vector<bool>& removed) {
    // A current index outside the list, such as the count after NextItem ran past the end, is left
    // as it is.
    const bool currentListed = m_nCurrent >= 0 && m_nCurrent < m_nCount;
    bool currentRemoved = false;
    int removedBeforeCurrent = 0;
    // The list is rebuilt from chain: kept items are relinked in order and their positions
    // renumbered from 0.
    m_pHead = nullptr;
    m_pTail = nullptr;
    int kept = 0;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        PlayListItem* item = chain[i];
        const int position = static_cast<int>(i);
        if (removed[i]) {
            currentRemoved = currentRemoved || position == m_nCurrent;
            // e.g. current 5 with positions 1 and 3 removed ends at 3.
            removedBeforeCurrent += position < m_nCurrent ? 1 : 0;
            // Each removed item leaves both lookup tables before it is freed.
            Forget(item);
            delete item;
            continue;
        }
        LinkAtTail(item);
        item->position = kept++;
    }
    m_nCount = kept;
    if (currentRemoved) {
        m_nCurrent = -1;
    } else if (currentListed) {
        // The current index keeps naming the item that plays.
        m_nCurrent -= removedBeforeCurrent;
    }
    return currentRemoved;
}

void CPlayList::BringViewInStep() {
    const std::vector<PlayListItem*> chain = Chain();
    const auto positions = PositionsOf(chain);
    std::vector<bool> shown(chain.size());
    std::vector<int> strayRows;
    std::vector<int> numbers;
    const int rowCount = m_pList->GetRowCount();
    for (int row = 0; row < rowCount; ++row) {
        const auto found = positions.find(m_pList->GetRowItem(row));
        // A row whose item is unknown, or already shown by an earlier row, is stray.
        if (found == positions.end() || shown[found->second]) {
            strayRows.push_back(row);
            continue;
        }
        shown[found->second] = true;
        numbers.push_back(found->second + 1);
    }
    // Strays are removed first, so the rows left are exactly those counted in numbers, in the same
    // order, and their numbers can be set from row 0.
    if (!strayRows.empty()) {
        m_pList->RemoveRows(strayRows);
    }
    if (!numbers.empty()) {
        m_pList->SetRowNumbers(0, numbers);
    }
    // Items whose rows were removed behind our back get them again, where an unsorted
    // view shows them: at their own position.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (!shown[i]) {
            const int position = static_cast<int>(i);
            // A position past the current row count is clamped to the end of the view.
            const int row = std::min(position, m_pList->GetRowCount());
            m_pList->InsertRow(row, position + 1, chain[i]->title, chain[i]);
            // The current item's restored row is marked as playing again.
            if (position == m_nCurrent) {
                m_pList->SetRowState(row, kCurrent);
            }
        }
    }
}

void CPlayList::Index(PlayListItem* item) {
    // Every item is indexed by path, and by file only when its identity was known when it was
    // added.
    m_byPath.emplace(item->path, item);
    if (item->file) {
        m_byFile.emplace(*item->file, item);
    }
}

void CPlayList::Forget(const PlayListItem* item) {
    // Of the entries under the key only the one holding this item is erased, and the loop stops at
    // once because erasing invalidates that iterator.
    const auto drop = [item](auto& table, const auto& key) {
        for (auto [it, end] = table.equal_range(key); it != end; ++it) {
            if (it->second == item) {
                table.erase(it);
                return;
            }
        }
    };
    drop(m_byPath, std::string_view(item->path));
    if (item->file) {
        drop(m_byFile, *item->file);
    }
}
