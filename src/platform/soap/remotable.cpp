/*
 * Implements the remotable object. The constructor makes one value slot and one specified flag for
 * each member of a Class type, and element names become indexes through the type. set raises the
 * flag that isStored later reads, and createObject uses the binding's factory when there is one,
 * else a plain object.
 */
#include "platform/soap/remotable.h"

#include "platform/soap/errors.h"

namespace varno::soap {

// Defined here, where TRemotable is complete, so that delete runs the virtual destructor of the
// bound subclass.
void RemotableDeleter::operator()(TRemotable* object) const {
    delete object;
}

TRemotable::TRemotable(const TypeInfo& type)
    : m_type(&type), m_values(type.members.size()), m_specified(type.members.size(), false) {
    if (!type.isObject())
        throw SoapError(QStringLiteral("%1 is not a complex type; it has no objects").arg(type.describe()));
}

TRemotable::~TRemotable() = default;

int TRemotable::indexOf(QStringView element) const {
    const int index = m_type->memberIndex(element);
    if (index >= 0)
        return index;
    QStringList names;
    for (const auto& member : m_type->members)
        names << member.name;
    throw SoapError(QStringLiteral("%1 has no element '%2' (its elements: %3)")
                        .arg(m_type->xmlName, element.toString(),
                             names.isEmpty() ? QStringLiteral("none listed") : names.join(u", ")));
}

const Value& TRemotable::get(int index) const {
    return m_values.at(std::size_t(index));
}

void TRemotable::set(int index, Value value) {
    m_values.at(std::size_t(index)) = std::move(value);
    m_specified[std::size_t(index)] = true;
}

// A required member counts as stored even when it was never set.
bool TRemotable::isStored(int index) const {
    return !m_type->members.at(std::size_t(index)).optional || m_specified.at(std::size_t(index));
}

std::unique_ptr<TRemotable> createObject(const TypeInfo& type) {
    if (type.create)
        return type.create();
    return std::make_unique<TRemotable>(type);
}

} // namespace varno::soap
