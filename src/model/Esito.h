#pragma once

#include <string>
#include <utility>

// The outcome of an operation that can fail: success, or a failure with the
// description that the window names in its message. The core reports failures
// this way and never by exceptions.
class [[nodiscard]] Esito {
public:
    static Esito Ok() { return Esito(); }
    static Esito Fallito(std::string descrizione) { return Esito(std::move(descrizione)); }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& Descrizione() const { return descrizione_; }

private:
    Esito() = default;
    explicit Esito(std::string descrizione) : ok_(false), descrizione_(std::move(descrizione)) {}

    bool ok_ = true;
    std::string descrizione_;
};
