#pragma once

// A part of a title that few titles fill (the guarantor, the Pix data). Held by value it would make every
// title carry its full size; OnDemand keeps it on the heap, created the first time it is edited, so that an
// unfilled part costs one pointer. Otherwise it behaves as a T held by value: copying copies the part, and
// reading an unfilled part reads a default T.

#include <memory>

namespace boleto {

template <typename T> class OnDemand {
public:
    OnDemand() = default;
    OnDemand(const OnDemand& outro) : m_part(copyOf(outro)) {}
    OnDemand(OnDemand&&) noexcept = default;
    OnDemand& operator=(const OnDemand& outro) {
        m_part = copyOf(outro);
        return *this;
    }
    OnDemand& operator=(OnDemand&&) noexcept = default;
    ~OnDemand() = default;

    // Reading never creates the part.
    const T& operator*() const { return m_part ? *m_part : emptyPart(); }
    const T* operator->() const { return &**this; }

    // The part to be written, created (default T) when the title has none yet.
    T& edit() {
        if (!m_part)
            m_part = std::make_unique<T>();
        return *m_part;
    }

private:
    static std::unique_ptr<T> copyOf(const OnDemand& outro) {
        return outro.m_part ? std::make_unique<T>(*outro.m_part) : nullptr;
    }

    static const T& emptyPart() {
        static const T padrao;
        return padrao;
    }

    std::unique_ptr<T> m_part;
};

} // namespace boleto
