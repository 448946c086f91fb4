#pragma once

// The workbook's cell formats, as far as the layer changes them: a date-time format for new date cells.

#include <cstdint>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace bremlo::xlsx {

inline constexpr const char* kDateTimeFormat = "dd.mm.yyyy hh:mm:ss";

class Styles {
  public:
    std::string load(std::string_view bytes);  // empty text on success, else the problem
    void loadEmpty();                          // a minimal style sheet for a package that has none

    // A cell format like `base` that shows a date and time; `base` itself when it already does.
    std::uint32_t dateTimeStyle(std::uint32_t base);

    bool changed() const { return changed_; }
    std::string serialize() const;

  private:
    bool showsDate(pugi::xml_node xf) const;
    pugi::xml_document doc_;
    std::map<std::uint32_t, std::uint32_t> dateStyles_;
    bool changed_ = false;
};

}  // namespace bremlo::xlsx
