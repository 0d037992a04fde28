#pragma once

// A remotable object: one instance of a registered complex type. It holds one value per element of its
// type, in schema order, and the element's "specified" flag: assigning an element sets the flag, and an
// optional element is written only when its flag is set (its stored-test). A response sets the flags of
// the elements that were present. Elements a response carries that the type does not list are kept as XML
// and written back after the known ones, so nothing the service sent is lost.
//
// The object owns its tree: nested objects, wrappers and array items are freed with it, and assigning a
// new value frees the one it replaces.

#include "platform/soap/type_registry.h"
#include "platform/soap/value.h"

#include <QStringList>

#include <vector>

namespace varno::soap {

class TRemotable {
public:
    explicit TRemotable(const TypeInfo& type);
    virtual ~TRemotable();
    TRemotable(const TRemotable&) = delete;
    TRemotable& operator=(const TRemotable&) = delete;

    const TypeInfo& typeInfo() const { return *m_type; }

    // The element's index in the type, or throws SoapError naming the type's elements.
    int indexOf(QStringView element) const;

    const Value& get(int index) const;
    const Value& get(QStringView element) const { return get(indexOf(element)); }
    void set(int index, Value value);
    void set(QStringView element, Value value) { set(indexOf(element), std::move(value)); }

    // The stored-test: an optional element is stored once assigned; any other element always is.
    bool isStored(int index) const;
    bool isSpecified(int index) const { return m_specified.at(std::size_t(index)); }

    // Elements read from a response that the type does not list, as XML, in the order they came.
    const QStringList& unknownElements() const { return m_unknown; }
    void keepUnknownElement(QString xml) { m_unknown.append(std::move(xml)); }

private:
    const TypeInfo* m_type;
    std::vector<Value> m_values;
    std::vector<bool> m_specified;
    QStringList m_unknown;
};

// A new object of a registered class: the bound subclass when the binding gave one.
std::unique_ptr<TRemotable> createObject(const TypeInfo& type);

} // namespace varno::soap
