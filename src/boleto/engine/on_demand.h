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
    OnDemand(const OnDemand& outro) : parte_(copia(outro)) {}
    OnDemand(OnDemand&&) noexcept = default;
    OnDemand& operator=(const OnDemand& outro) {
        parte_ = copia(outro);
        return *this;
    }
    OnDemand& operator=(OnDemand&&) noexcept = default;
    ~OnDemand() = default;

    // Reading never creates the part.
    const T& operator*() const { return parte_ ? *parte_ : vazia(); }
    const T* operator->() const { return &**this; }

    // The part to be written, created (default T) when the title has none yet.
    T& editar() {
        if (!parte_)
            parte_ = std::make_unique<T>();
        return *parte_;
    }

private:
    static std::unique_ptr<T> copia(const OnDemand& outro) {
        return outro.parte_ ? std::make_unique<T>(*outro.parte_) : nullptr;
    }

    static const T& vazia() {
        static const T padrao;
        return padrao;
    }

    std::unique_ptr<T> parte_;
};

} // namespace boleto
