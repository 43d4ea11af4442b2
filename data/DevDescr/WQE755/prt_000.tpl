Parameter report
Device type: $$Type
Software version: $$Version
Date: $$Date

Controller identity
  Device name: $$DIN

Controller host
  Host baud rate: $$HSB
  Host data format: $$HSD
  Host stop bits: $$HSS

Network members
  Network members: $$OML
  Redundancy role: $$OMT

Operating data
  Identification: $$IDv  $$IDt  $$IDn  $$IDf  $$IDd  $$IDq  $$IDa  $$IDs
  Notebook: $$TXu
  Diagnostics: $$DDt  $$DDc  $$DDo  $$DDa  $$DDi  $$DDg
  Counters: $$CNh  $$CNs
  Code counters: $$CCc  $$CCg  $$CCx  $$CCm  $$CCn  $$CCy

Extra commands
$$Extras
