/*
 * Looks an element up by name, ignoring letter case; the first match in adding order wins, and
 * nullptr means none.
 */
#include "platform/bands/band.h"

namespace bands {

Element* Band::find(const QString& name) const {
    for (const auto& element : m_elements) {
        if (element->name().compare(name, Qt::CaseInsensitive) == 0)
            return element.get();
    }
    return nullptr;
}

} // namespace bands
