#pragma once

#include <cstdint>

// Zero-based field positions of the five interesting fields in a line of the
// broker's holdings export. They are 0 until the settings have been read.
struct BrokerColumns {
    std::int32_t CodeCol = 0;
    std::int32_t NameCol = 0;
    std::int32_t SharesCol = 0;
    std::int32_t PriceCol = 0;
    std::int32_t DividendCol = 0;
};
