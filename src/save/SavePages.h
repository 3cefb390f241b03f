#pragma once
// Layer and widget numbers of the save page (4) and load page (5).
namespace sce::savepage {

constexpr int kBaseLayer = 1500;
constexpr int kFirstSlotLayer = 1507;        // three per slot button
constexpr int kFirstPageButtonLayer = 1539;  // three per slot page button
constexpr int kPageTitleLayer = 1599;
constexpr int kClockLayer = 1600;
constexpr int kPreviewLayer = 1700;
constexpr int kModeIconLayer = 1701;
constexpr int kFirstTab = 100;
constexpr int kFirstSlotButton = 102;
constexpr int kFirstPageButton = 112;
constexpr int kSlotsPerPage = 10;
constexpr int kPreviewX = 492, kPreviewY = 160;

}  // namespace sce::savepage
