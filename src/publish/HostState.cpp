#include "publish/HostState.h"

#include "publish/Transport.h"

#include <set>

namespace zorbin {
namespace {

using Fetch = Transport::Fetch;

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// The record from its file, or from its temporary name when a run was cut while replacing it:
// then it is whole there, and put in its place first.
Result<PublishRecord> recordOf(Transport &host, const Transport::Fetched &record,
                               const Transport::Fetched &temporary, bool dryRun)
{
    const std::optional<QByteArray> &text = record.bytes ? record.bytes : temporary.bytes;
    if (!text)
        return PublishRecord();
    if (!record.bytes && !dryRun) {
        if (Status placed = host.rename(temporaryName(RecordName), RecordName); !placed)
            return placed;
    }
    return parseRecord(*text).value_or(PublishRecord());
}

// What the journal lists is not known; a damaged journal leaves nothing known.
void takeJournal(const std::optional<QByteArray> &journal, HostState &state)
{
    state.known = state.record;
    if (!journal)
        return;
    state.journal = parseJournal(*journal);
    if (!state.journal) {
        state.journal.emplace();
        for (const auto &[path, file] : state.record)
            state.journal->append(path);
    }
    for (const QString &path : *state.journal)
        state.known[path].hash.clear();
}

// Lists every folder of the files of `local` and the record below one the host has, all at once.
Status listFolders(Transport &host, const std::vector<LocalFile> &local, HostState &state)
{
    std::set<QString> folders;
    const auto addFolders = [&](const QString &path) {
        for (QString folder = folderOf(path); !folder.isEmpty(); folder = folderOf(folder)) {
            if (state.onHost.contains(folder.section(u'/', 0, 0)))
                folders.insert(folder);
        }
    };
    for (const LocalFile &file : local)
        addFolders(file.path);
    for (const auto &[path, file] : state.known)
        addFolders(path);
    std::vector<Fetch> lists;
    for (const QString &folder : folders)
        lists.push_back({Fetch::Kind::Names, folder});
    auto listed = host.fetch(lists);
    if (!listed)
        return listed.status();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        for (const QString &name : listed->at(i).names)
            state.onHost.insert(lists[i].path + u'/' + name);
    }
    return Status::ok();
}

} // namespace

Result<HostState> readHostState(Transport &host, const std::vector<LocalFile> &local, bool dryRun)
{
    auto fetched = host.fetch({{Fetch::Kind::Names, QString()},
                               {Fetch::Kind::Bytes, RecordName},
                               {Fetch::Kind::Bytes, temporaryName(RecordName)},
                               {Fetch::Kind::Bytes, JournalName}});
    if (!fetched)
        return fetched.status();
    const auto &[top, record, temporary, journal] =
        std::tie(fetched->at(0), fetched->at(1), fetched->at(2), fetched->at(3));
    // An empty list may be a missing folder: make sure of it before anything is sent.
    if (top.names.isEmpty() && !dryRun) {
        if (Status made = host.makeFolder(QString()); !made)
            return made;
    }
    HostState state;
    for (const QString &name : top.names)
        state.onHost.insert(name);
    auto recorded = recordOf(host, record, temporary, dryRun);
    if (!recorded)
        return recorded.status();
    state.record = std::move(recorded).value();
    takeJournal(journal.bytes, state);
    if (Status listed = listFolders(host, local, state); !listed)
        return listed;
    return state;
}

} // namespace zorbin
