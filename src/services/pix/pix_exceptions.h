#pragma once

// The errors the Pix clients raise: EPixException, EPixHttpException for HTTP and authentication
// failures, EPSPException for a provider's missing settings. className() is what the log writes.

#include <stdexcept>
#include <string>

namespace pix {

class EPixException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    virtual const char* className() const { return "EPixException"; }
};

class EPixHttpException : public EPixException {
public:
    using EPixException::EPixException;
    const char* className() const override { return "EPixHttpException"; }
};

class EPSPException : public EPixException {
public:
    using EPixException::EPixException;
    const char* className() const override { return "EPSPException"; }
};

} // namespace pix
