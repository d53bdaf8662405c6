QX_GetSts()
