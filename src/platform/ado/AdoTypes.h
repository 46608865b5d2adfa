#pragma once
// The cursor and lock kinds a recordset is opened with, by their numbers.

enum eADO_CURSOR_TYPE : int {
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3,
};

enum eADO_LOCK_TYPE : int {
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4,
};

// Command options: unspecified, or a command text.
constexpr long adOptionUnspecified = -1;
constexpr long adCmdText = 1;
