#include "passdeck.h"

#include <zentrin/pass.h>
#include <zentrin/passes.h>
#include <zentrin/passloader.h>
#include <zentrin/regularfile.h>

#include <algorithm>
#include <cstdlib>

std::unique_ptr<PassDeck> PassDeck::open(const QString &fileName, QString *error)
{
    std::unique_ptr<PassDeck> deck(new PassDeck);
    // A pass file is read again for each picture, so the deck keeps none of its bytes.
    Zentrin::PassLoader loader;
    if (std::unique_ptr<Zentrin::Pass> pass { loader.fromFileRegion(fileName) }) {
        deck->m_entries.append(QString());
        deck->m_passes.push_back(std::move(pass));
        deck->m_problems.emplace_back();
        deck->m_current = 0;
        return deck;
    }

    // Only stat'ed and probed for the reason of a refusal: the bundle reads the file itself.
    Zentrin::RegularFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1: %2").arg(fileName, file.errorString());
        return nullptr;
    }
    const qint64 size = file.size();
    file.close();
    if (size > maximumBundleSize) {
        *error = QStringLiteral("%1 is not a pass, and larger than the limit of %2 bytes for a bundle")
                     .arg(fileName)
                     .arg(maximumBundleSize);
        return nullptr;
    }
    // Read from the file when asked for: the bundle keeps its directory and no bytes.
    deck->m_fileName = fileName;
    deck->m_bundle.reset(Zentrin::Passes::fromFile(fileName));
    // An archive with a root "pass.json" is a pass that failed to load, not a bundle.
    if (deck->m_bundle)
        deck->m_entries = deck->m_bundle->entries();
    if (deck->m_entries.isEmpty() || deck->m_entries.contains(QLatin1String("pass.json"))) {
        *error = QStringLiteral("%1 is neither a pass nor a bundle of passes").arg(fileName);
        return nullptr;
    }
    deck->m_passes.resize(size_t(deck->m_entries.size()));
    deck->m_problems.resize(size_t(deck->m_entries.size()));

    // The deck opens at the first entry that is a pass; the ones before are tried
    // and dropped one at a time.
    for (int index = 0; index < deck->m_entries.size(); ++index) {
        deck->load(index);
        if (deck->isLoaded(index)) {
            deck->setCurrentIndex(index);
            return deck;
        }
    }
    *error = QStringLiteral("%1 is neither a pass nor a bundle of passes").arg(fileName);
    return nullptr;
}

PassDeck::~PassDeck() = default;

int PassDeck::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant PassDeck::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto row = size_t(index.row());
    switch (role) {
    case PassRole:
        return QVariant::fromValue(static_cast<QObject *>(m_passes[row].get()));
    case EntryRole:
        return m_entries.at(index.row());
    case ProblemRole:
        return m_problems[row];
    default:
        return {};
    }
}

QHash<int, QByteArray> PassDeck::roleNames() const
{
    return { { PassRole, "pass" }, { EntryRole, "entry" }, { ProblemRole, "problem" } };
}

void PassDeck::setCurrentIndex(int index)
{
    if (index < 0 || index >= int(m_entries.size()))
        return;
    const bool moved = index != m_current;
    m_current = index;
    // Dropped passes are deleted once the views have let go of them.
    for (int other = 0; other < int(m_passes.size()); ++other) {
        if (std::abs(other - index) <= loadedNeighbours || !isLoaded(other) || !m_bundle)
            continue;
        Zentrin::Pass *dropped = m_passes[size_t(other)].release();
        const QModelIndex changed = this->index(other);
        Q_EMIT dataChanged(changed, changed, { PassRole });
        dropped->deleteLater();
    }
    for (int near = std::max(0, index - loadedNeighbours);
         near <= std::min(int(m_entries.size()) - 1, index + loadedNeighbours); ++near) {
        if (!isLoaded(near) && m_problems[size_t(near)].isEmpty()) {
            load(near);
            const QModelIndex changed = this->index(near);
            Q_EMIT dataChanged(changed, changed, { PassRole, ProblemRole });
        }
    }
    if (moved)
        Q_EMIT currentIndexChanged();
}

Zentrin::Pass *PassDeck::currentPass() const
{
    return m_current < 0 ? nullptr : m_passes[size_t(m_current)].get();
}

QString PassDeck::problem(int index) const
{
    return index < 0 || index >= int(m_problems.size()) ? QString() : m_problems[size_t(index)];
}

int PassDeck::loadedCount() const
{
    return int(std::count_if(m_passes.cbegin(), m_passes.cend(), [](const auto &pass) { return pass != nullptr; }));
}

bool PassDeck::isLoaded(int index) const
{
    return m_passes[size_t(index)] != nullptr;
}

void PassDeck::load(int index)
{
    if (!m_bundle || isLoaded(index) || !m_problems[size_t(index)].isEmpty())
        return;
    const QString &entry = m_entries.at(index);
    // Each picture is read from the file: in place for a stored entry, inflated again
    // for a compressed one.
    qint64 offset = 0;
    qint64 size = 0;
    Zentrin::PassLoader loader;
    m_passes[size_t(index)].reset(m_bundle->entryRegion(entry, &offset, &size)
                                      ? loader.fromFileRegion(m_fileName, offset, size)
                                      : loader.fromBundleEntry(m_fileName, entry));
    if (!m_passes[size_t(index)])
        m_problems[size_t(index)] = QStringLiteral("%1 is not a pass").arg(entry);
}
