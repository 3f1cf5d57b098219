#ifndef ZENTRIN_PASSORDER_H
#define ZENTRIN_PASSORDER_H

#include <zentrin/zentrincollection_export.h>

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace Zentrin {

class Pass;
class PassOrderPrivate;

/*!
    The order of PassListModel for passes that are not kept: a program notes each
    pass's place as it reads it, lets the pass go, and then visits the passes in list
    order, so that it holds one pass at a time.

    \code
    Zentrin::PassOrder order;
    for (const QString &fileName : fileNames) // each pass loaded, noted and dropped
        order.add(*std::unique_ptr<Zentrin::Pass>(Zentrin::Pass::fromFile(fileName)), fileName);
    for (int index : order.order())
        report(fileNames.at(index));
    \endcode

    Move-only.
*/
class ZENTRINCOLLECTION_EXPORT PassOrder
{
public:
    //! Invalid: the time of order().
    explicit PassOrder(const QDateTime &referenceTime = QDateTime());
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    PassOrder(PassOrder &&other) noexcept;
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    PassOrder &operator=(PassOrder &&other) noexcept;
    PassOrder(const PassOrder &) = delete;
    PassOrder &operator=(const PassOrder &) = delete;
    //! Destroys the object and what it owns.
    ~PassOrder();

    //! Notes the pass under the next index, from 0; the file name breaks ties as the
    //! model's file names do. The pass is not kept.
    void add(const Pass &pass, const QString &fileName);
    //! The passes added so far.
    int count() const;
    //! Every index given so far, in the model's order at the reference time.
    QList<int> order() const;

private:
    std::unique_ptr<PassOrderPrivate> d;
};

} // namespace Zentrin

#endif
