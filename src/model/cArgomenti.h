#pragma once

#include "model/cArgomento.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The ordered topic list of a bank, keyed by name without regard to letter case.
class cArgomenti {
public:
    using Puntatore = std::shared_ptr<cArgomento>;

    // By 1-based position; nullptr when no topic stands there.
    Puntatore Item(int32_t posizione) const;
    // By name, letter case ignored; nullptr when there is no such topic.
    Puntatore Item(const std::string& nome) const;
    int32_t Count() const { return static_cast<int32_t>(elementi_.size()); }

    // Returns the topic of that name, adding it at the end when it is new.
    Puntatore Add(const std::string& descrizione);
    void Clear();

    auto begin() const { return elementi_.begin(); }
    auto end() const { return elementi_.end(); }

private:
    std::vector<Puntatore> elementi_;
    std::unordered_map<std::string, Puntatore> perNome_;
};
