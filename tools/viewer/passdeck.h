#ifndef ZENTRIN_VIEWER_PASSDECK_H
#define ZENTRIN_VIEWER_PASSDECK_H

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace Zentrin {
class Pass;
class Passes;
} // namespace Zentrin

// The passes of one file for the viewer: a pass package is one entry, a bundle one
// entry per member, each read from the file whenever it shows a picture (a compressed
// member inflated again). Only the current entry and its neighbours are kept loaded;
// the others are loaded again from the bundle file when they come back into view.
class PassDeck : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)

public:
    enum Role { PassRole = Qt::UserRole + 1, EntryRole, ProblemRole };

    // Files that are not a pass are tried as a bundle; beyond this size they are refused
    // unread, as zentrin-info refuses them.
    static constexpr qint64 maximumBundleSize = qint64(1) << 30;
    // Entries kept loaded on each side of the current one.
    static constexpr int loadedNeighbours = 1;

    // A deck of the pass or bundle in the file, with its first entry current; null, with
    // the reason in *error, when the file is neither.
    static std::unique_ptr<PassDeck> open(const QString &fileName, QString *error);
    ~PassDeck() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // PassRole: the entry's pass while it is loaded, else null; ProblemRole: why the
    // entry did not load, once it was tried.
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int currentIndex() const { return m_current; }
    // Loads the entry and its neighbours and drops every other loaded pass.
    void setCurrentIndex(int index);

    // The current entry's pass, or null when it is not one (see problem()).
    Zentrin::Pass *currentPass() const;
    QString problem(int index) const;
    // How many passes are loaded now.
    int loadedCount() const;

Q_SIGNALS:
    void currentIndexChanged();

private:
    PassDeck() = default;
    bool isLoaded(int index) const;
    void load(int index);

    QString m_fileName;
    std::unique_ptr<Zentrin::Passes> m_bundle;
    QStringList m_entries; // member names of a bundle; one empty name for a single pass
    std::vector<std::unique_ptr<Zentrin::Pass>> m_passes;
    std::vector<QString> m_problems;
    int m_current = -1;
};

#endif
