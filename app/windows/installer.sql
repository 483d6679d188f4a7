# What wixl cannot write into the MSI, by app/windows/msi_tables.cpp (its header tells the form).

# The Start-menu shortcut in Arabic letters, with a short name for systems without long names.
UPDATE `Shortcut` SET `Name` = ?, `Description` = ? WHERE `Shortcut` = 'StartMenu'
	nuvaro|نوفارو	سلالم الرواتب والتقاعد ونهاية الخدمة والتصفية وبدلات المتعاقدين

# wixl knows no NeverOverwrite nor Permanent: the scale file's component gets them here (64-bit
# 256 + Permanent 16 + NeverOverwrite 128), so that an administration's own file outlives every
# upgrade and the uninstall.
UPDATE `Component` SET `Attributes` = 400 WHERE `Component` = 'ScaleFile'
