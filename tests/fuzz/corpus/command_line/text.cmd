QX_ExInpt(anything)
