#pragma once
// Helpers shared by the benchmark programs (the synthetic catalogue generator lives here).
