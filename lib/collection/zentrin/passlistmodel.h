#ifndef ZENTRIN_PASSLISTMODEL_H
#define ZENTRIN_PASSLISTMODEL_H

#include <zentrin/passcollection.h>
#include <zentrin/zentrincollection_export.h>

#include <QAbstractListModel>
#include <QDateTime>
#include <QImage>
#include <QPointer>

#include <memory>

namespace Zentrin {

class PassListModelPrivate;

/*!
    The passes of a PassCollection as a list, most relevant first, for views.

    \code
    Zentrin::PassListModel model;
    model.setCollection(wallet);
    model.setReferenceTime(QDateTime::currentDateTimeUtc()); // or leave it unset: now
    \endcode

    Order at the reference time: first the passes with a relevance interval that
    is going on or the nearest relevant moment ahead, soonest first; then the passes
    without one (past moments count as none); expired and voided passes last.
    Passes that Wallet stacks (the same grouping identifier, pass type identifier and
    style) stay side by side, where their most relevant one belongs; the group role
    names their stack. Ties go by organization, description and file name. Before
    all of them, while the collection has a position, come the passes that are
    relevant now by a place near it, nearest first.

    Without a reference time the model follows the clock and sorts again when a
    pass's relevance or expiry comes, or when it starts or stops being relevant; it
    sorts again when the collection's position changes. Rows read their texts from the pass when asked
    and decode no pictures: the logo and icon roles are image URLs that the image
    provider of "ambrel.pkpass.collection" answers with image().
*/
class ZENTRINCOLLECTION_EXPORT PassListModel : public QAbstractListModel
{
    Q_OBJECT
    //! The collection property for QML and the meta-object system: collection(), set by
    //! setCollection(), notified by collectionChanged().
    Q_PROPERTY(Zentrin::PassCollection *collection READ collection WRITE setCollection NOTIFY collectionChanged)
    //! The referenceTime property for QML and the meta-object system: referenceTime(), set
    //! by setReferenceTime(), reset by resetReferenceTime(), notified by referenceTimeChanged().
    Q_PROPERTY(QDateTime referenceTime READ referenceTime WRITE setReferenceTime RESET resetReferenceTime NOTIFY
                   referenceTimeChanged)
    //! The count property for QML and the meta-object system: rowCount(), notified by countChanged().
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    //! The roles of data(); roleNames() gives each the name in lower camel case without
    //! "Role" ("organizationName"), as QML delegates read them.
    enum Role {
        PassRole = Qt::UserRole + 1, //!< Zentrin::Pass *, owned by the collection
        TypeRole, //!< Pass::Type, as an int
        OrganizationNameRole, //!< Pass::organizationName()
        DescriptionRole, //!< Pass::description(), also Qt::DisplayRole
        LogoTextRole, //!< Pass::logoText()
        BackgroundColorRole, //!< Pass::backgroundColor()
        ForegroundColorRole, //!< Pass::foregroundColor()
        LabelColorRole, //!< Pass::labelColor()
        //! The moment the pass is next relevant at the reference time (the start of an
        //! ongoing interval), invalid when none is ahead.
        RelevantDateRole,
        //! Every relevance interval, as a list of maps with "startDate" and "endDate"
        //! (equal for a single moment).
        RelevantDatesRole,
        ExpirationDateRole, //!< Pass::expirationDate(), invalid when none
        ExpiredRole, //!< bool: expired at the reference time
        VoidedRole, //!< Pass::isVoided()
        GroupingIdentifierRole, //!< Pass::groupingIdentifier()
        //! The same non-empty text for the passes of one stack; empty for others.
        GroupRole,
        LogoSourceRole, //!< QUrl "image://zentrin-collection/…" of the logo, decoded when an image asks; empty when the
                        //!< pass has no logo
        IconSourceRole, //!< QUrl of the icon, as LogoSourceRole; empty when none
        FileNameRole, //!< The file that holds the pass (PassCollection::fileName())
        //! bool: relevant at the reference time and the collection's position, by the
        //! rules of RelevanceRules.
        RelevantNowRole,
        //! The text to show while relevant (PassRelevance::text()): plain text.
        RelevantTextRole,
        //! The metres to the nearest near place of a pass relevant by it; NaN otherwise.
        DistanceRole,
    };
    Q_ENUM(Role)

    //! The image provider id of the picture URLs.
    static const QString imageProviderId;

    //! A model of no collection, sorted at the time of each change; owned by \a parent when given.
    explicit PassListModel(QObject *parent = nullptr);
    //! Destroys the object and what it owns.
    ~PassListModel() override;

    //! The collection shown, not owned; null when none.
    PassCollection *collection() const;
    //! Shows \a collection (null for none), which must outlive the model or be unset first.
    void setCollection(PassCollection *collection);

    //! Invalid: now, following the clock.
    QDateTime referenceTime() const;
    //! Sorts and judges expiry and relevance at \a time; invalid for now.
    void setReferenceTime(const QDateTime &time);
    //! Follows the clock again (referenceTime() invalid).
    void resetReferenceTime();

    //! The pass at a row, or null.
    Q_INVOKABLE Zentrin::Pass *passAt(int row) const;

    //! The number of passes; 0 for a valid \a parent (the model is a list).
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    //! The value of \a role for the pass at \a index; an invalid QVariant for an index out
    //! of range or an unknown role.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    //! The names QML delegates read the roles by.
    QHash<int, QByteArray> roleNames() const override;

    //! The picture that the path of a picture URL names ("<token>/<name>"), decoded anew
    //! from the package at the densest ratio up to devicePixelRatio that the pass has;
    //! null when the pass has left the model, or when its file changed or vanished since
    //! it was listed: the collection then looks at its folder again, at its next turn of
    //! the event loop. Any thread.
    static QImage image(const QString &id, unsigned int devicePixelRatio);

Q_SIGNALS:
    //! collection() changed.
    void collectionChanged();
    //! referenceTime() changed.
    void referenceTimeChanged();
    //! rowCount() changed.
    void countChanged();

private:
    friend class PassListModelPrivate;
    std::unique_ptr<PassListModelPrivate> d;
};

} // namespace Zentrin

#endif
