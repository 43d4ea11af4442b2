{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fmodern Courier;}}
\f0\fs20
\par {\b Parameter report}
\par Device type: $$Type
\par Software version: $$Version
\par Date: $$Date

\par {\b Laser}
\par   Scan frequency: $$DECODE(LKS,3,300,4,350,5,400,6,450,7,500,8,550,9,600,:,650,;,700,<,750,=,800,$$LKS)
\par   Reading distance near: $$LKX  mm
\par   Reading distance far: $$LKY  mm
\par   Focus position: $$LKD
\par   Active scan lines: $$LKL
\par   Beam blanking: $$LKB
\par   Filter level: $$LKF
\par   Scan speed variant: $$LKV
\par   Dynamic rows in use: $$LKM

\par {\b Reading gate}
\par   Trigger input: $$IF(LTI,1)on$$ELSE off$$ENDIF
\par   Trigger mode: $$DECODE(LTM,0,Off,1,Switch input,2,Serial command,3,Start trigger 3,4,Start trigger 4,5,Start trigger 5,6,Start trigger 6,7,Start trigger 7,8,Start trigger 8,9,Focus trigger,$$LTM)
\par   Reading gate time: $$LTW  ms

\par {\b Output condition}
\par   Output condition: $$DECODE(SZE,0,Off,1,Good reads,2,Always,$$SZE)

\par {\b Host interface}
\par   Host baud rate: $$DECODE(HSB,1,300,2,600,3,1200,4,2400,5,4800,6,9600,7,19200,8,38400,9,57600,$$HSB)
\par   Host data format: $$HSD
\par   Host stop bits: $$HSS
\par   Handshake: $$DECODE(HSH,00,None,01,RTS/CTS,11,XON/XOFF,$$HSH)

\par {\b Host protocol}
\par   Protocol type: $$SPT
\par   Send DC1 first: $$IF(SPX,1)on$$ELSE off$$ENDIF
\par   Start byte received: $$SPB  (character $$INDEX_CHAR(SPB,0,1))
\par   Stop byte received: $$SPE  (character $$INDEX_CHAR(SPE,0,1))
\par   Start byte sent: $$SPF  (character $$INDEX_CHAR(SPF,0,1))
\par   Stop byte sent: $$SPG  (character $$INDEX_CHAR(SPG,0,1))
\par   Station name: $$SPN

\par {\b Alignment}
\par   Alignment offset: $$AFA  mm
\par   Autofocus mode: $$DECODE(AFM,0,Manual,1,Automatic,$$AFM)
\par   Preferred focus: $$AFV
\par   Focus window: $$AFW
\par   Background distance: $$AFZ  mm
\par   Focus limit low: $$AFL
\par   Focus limit high: $$AFU
\par   Offset high: $$AFB  mm
\par   Tilt low: $$AFC
\par   Tilt high: $$AFD

\par {\b Output format}
\par   Separator: $$TFA
\par   Header: $$TFC
\par   Terminator: $$TFT
\par   No-read string: $$TFS
\par   Reference text: $$TFQ
\par   Format mask: $$TFM
\par   Output string: $$TFP
\par   Element order: $$TFE
\par   First output element: $$DECODE_INDEX(TFE,0,0,0,Code,1,Code type,2,Code length,3,Reading counter,4,Quality,?)
\par   Last output element: $$INDEX(TFE,4,4)
$$CONTAINS(TFE,0)\par   The code itself is part of the output.$$ENDIF
\par   Output rules in use: $$TFI

\par {\b Device identity}
\par   User text: $$DIU
\par   Device name: $$DIN

\par {\b Ethernet}
\par   IP address: $$ENA

\par {\b Bus address}
\par   Bus address: $$GN

\par {\b Bus type}
\par   Bus type: $$BT

\par {\b Code length a}
\par   Code length: $$COaL

\par {\b Code length b}
\par   Code length: $$CObL

\par {\b Code length c}
\par   Code length: $$COcL

\par {\b Code length F}
\par   Code length: $$COFL

\par {\b Code length n}
\par   Code length: $$COnL

\par {\b Match codes J}
\par   Match code: $$MJC

\par {\b Match codes O}
\par   Match code: $$MOC

\par {\b Match codes 0}
\par   Match code: $$M0C

\par {\b Match codes 1}
\par   Match code: $$M1C

\par {\b Match codes 2}
\par   Match code: $$M2C

\par {\b Match codes 3}
\par   Match code: $$M3C

\par {\b Match codes 4}
\par   Match code: $$M4C

\par {\b Match codes 5}
\par   Match code: $$M5C

\par {\b Match settings}
\par   Match mode: $$DECODE(MSB,0,Off,1,Match,2,Mismatch,$$MSB)

\par {\b Code verification}
\par   Code verification: $$IF(CVT,1)on$$ELSE off$$ENDIF
\par   Verify digits: $$IF(CVD,1)on$$ELSE off$$ENDIF
\par   Verify check sum: $$IF(CVC,1)on$$ELSE off$$ENDIF

\par {\b Network}
\par   Network bus: $$DECODE(CNB,0,None,1,Bus master,2,Bus slave,$$CNB)
\par   Network interface: $$DECODE(CNI,00,Serial,01,Ethernet,$$CNI)

\par {\b Device number}
\par   Device number: $$DCN

\par {\b Operating mode}
\par   Controller link: $$DECODE(OML,0,Stand-alone,1,Controller,2,Network member,$$OML)
\par   Network member type: $$DECODE(OMT,0,Scanner,1,Controller,2,Gateway,$$OMT)

\par {\b Quick start}
\par   Calibration distance: $$OJD  mm
\par   Calibration focus: $$OJF
\par   Calibration module: $$OJM
\par   Calibration height: $$OJH  mm
\par   Calibration width: $$OJW  mm

\par {\b Permanent storage}
\par   Parameter storage: $$DECODE(PAS,0,Ask,1,External memory,2,Internal memory,$$PAS)

\par {\b Data processing b}
\par   Start position: $$DPbX
\par   End position: $$DPbY
\par   Start pattern position: $$DPbP
\par   End pattern position: $$DPbQ
\par   Minimum length: $$DPbA
\par   Maximum length: $$DPbW
\par   Strip leading zeros: $$IF(DPbz,1)on$$ELSE off$$ENDIF
\par   Pad output: $$IF(DPbp,1)on$$ELSE off$$ENDIF
\par   Blank suppression: $$IF(DPbb,1)on$$ELSE off$$ENDIF
\par   Extract: $$IF(DPbe,1)on$$ELSE off$$ENDIF
\par   Delete: $$IF(DPbd,1)on$$ELSE off$$ENDIF
\par   Insert: $$IF(DPbi,1)on$$ELSE off$$ENDIF
\par   Output length: $$DPbL
\par   Replace from: $$DPbB
\par   Replace to: $$DPbC
\par   Insert position: $$DPbD
\par   Insert count: $$DPbE
\par   Field range: $$DPbG
\par   Justification: $$DPbJ
\par   Input filter: $$DPbI
\par   Fill mode: $$DPbF
\par   Transfer mode: $$DPbT
\par   Header count: $$DPbH

\par {\b Data processing c}
\par   Start position: $$DPcX
\par   End position: $$DPcY
\par   Start pattern position: $$DPcP
\par   End pattern position: $$DPcQ
\par   Minimum length: $$DPcA
\par   Maximum length: $$DPcW
\par   Strip leading zeros: $$IF(DPcz,1)on$$ELSE off$$ENDIF
\par   Pad output: $$IF(DPcp,1)on$$ELSE off$$ENDIF
\par   Blank suppression: $$IF(DPcb,1)on$$ELSE off$$ENDIF
\par   Extract: $$IF(DPce,1)on$$ELSE off$$ENDIF
\par   Delete: $$IF(DPcd,1)on$$ELSE off$$ENDIF
\par   Insert: $$IF(DPci,1)on$$ELSE off$$ENDIF
\par   Output length: $$DPcL
\par   Replace from: $$DPcB
\par   Replace to: $$DPcC
\par   Insert position: $$DPcD
\par   Insert count: $$DPcE
\par   Field range: $$DPcG
\par   Justification: $$DPcJ
\par   Input filter: $$DPcI
\par   Fill mode: $$DPcF
\par   Transfer mode: $$DPcT
\par   Header count: $$DPcH

\par {\b Data processing d}
\par   Start position: $$DPdX
\par   End position: $$DPdY
\par   Start pattern position: $$DPdP
\par   End pattern position: $$DPdQ
\par   Minimum length: $$DPdA
\par   Maximum length: $$DPdW
\par   Strip leading zeros: $$IF(DPdz,1)on$$ELSE off$$ENDIF
\par   Pad output: $$IF(DPdp,1)on$$ELSE off$$ENDIF
\par   Blank suppression: $$IF(DPdb,1)on$$ELSE off$$ENDIF
\par   Extract: $$IF(DPde,1)on$$ELSE off$$ENDIF
\par   Delete: $$IF(DPdd,1)on$$ELSE off$$ENDIF
\par   Insert: $$IF(DPdi,1)on$$ELSE off$$ENDIF
\par   Output length: $$DPdL
\par   Replace from: $$DPdB
\par   Replace to: $$DPdC
\par   Insert position: $$DPdD
\par   Insert count: $$DPdE
\par   Field range: $$DPdG
\par   Justification: $$DPdJ
\par   Input filter: $$DPdI
\par   Fill mode: $$DPdF
\par   Transfer mode: $$DPdT
\par   Header count: $$DPdH

\par {\b Auto setup w}
\par   Code type: $$DECODE(TDwL,0,Code 2/5 interleaved,1,Code 39,2,Code 128,3,EAN/UPC,$$TDwL)
\par   Code length range: $$TDwB
\par   Code orientation: $$DECODE(TDwI,0,Horizontal,1,Vertical,2,Any,$$TDwI)
\par   Check digit: $$IF(TDwF,1)on$$ELSE off$$ENDIF
\par   Print quality check: $$IF(TDwp,1)on$$ELSE off$$ENDIF
\par   Transmit check digit: $$IF(TDwt,1)on$$ELSE off$$ENDIF
\par   Reading time: $$TDwT  ms
\par   Sensitivity: $$TDws
\par   Scan count: $$TDwS

\par {\b Illumination}
\par   Brightness: $$IPB
\par   Exposure: $$IPE
\par   Delay: $$IPD
\par   Pulse mode: $$DECODE(IPP,0,Continuous,1,Pulsed,2,Triggered,$$IPP)

\par {\b Output rule 1}
\par   Rule action: $$DECODE(CR1A,0,Pass,1,Replace,2,Suppress,$$CR1A)
\par   Rule target: $$DECODE(CR1B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR1B)

\par {\b Output rule 2}
\par   Rule action: $$DECODE(CR2A,0,Pass,1,Replace,2,Suppress,$$CR2A)
\par   Rule target: $$DECODE(CR2B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR2B)

\par {\b Output rule 3}
\par   Rule action: $$DECODE(CR3A,0,Pass,1,Replace,2,Suppress,$$CR3A)
\par   Rule target: $$DECODE(CR3B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR3B)

\par {\b Output rule 4}
\par   Rule action: $$DECODE(CR4A,0,Pass,1,Replace,2,Suppress,$$CR4A)
\par   Rule target: $$DECODE(CR4B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR4B)

\par {\b Output rule 5}
\par   Rule action: $$DECODE(CR5A,0,Pass,1,Replace,2,Suppress,$$CR5A)
\par   Rule target: $$DECODE(CR5B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR5B)

\par {\b Output rule 6}
\par   Rule action: $$DECODE(CR6A,0,Pass,1,Replace,2,Suppress,$$CR6A)
\par   Rule target: $$DECODE(CR6B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR6B)

\par {\b Output rule 7}
\par   Rule action: $$DECODE(CR7A,0,Pass,1,Replace,2,Suppress,$$CR7A)
\par   Rule target: $$DECODE(CR7B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR7B)

\par {\b Output rule 8}
\par   Rule action: $$DECODE(CR8A,0,Pass,1,Replace,2,Suppress,$$CR8A)
\par   Rule target: $$DECODE(CR8B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR8B)

\par {\b Host ethernet}
\par   IP address: $$ETI
\par   Gateway: $$ETG
\par   Subnet mask: $$ETM
\par   Port: $$ETP
\par   Address assignment: $$ETA
\par   Ethernet host interface: $$ETE

\par {\b File transfer}
\par   Server address: $$FTI

\par {\b Distance configurations}
\par   Configurations in use: $$ADA
\par   Assignment input 1: $$ADW
\par   Assignment input 2: $$ADX
\par   Assignment input 3: $$ADY
\par   Assignment input 4: $$ADZ
\par   Switching source: $$ADS
\par   Switching edge: $$ADL
\par   Switching delay: $$ADT

\par {\b Distance configuration 1}
\par   Reading distance: $$A1M  mm
\par   Focus position: $$A1F
\par   Scan speed variant: $$A1V
\par   Amplification: $$A1A
\par   Start of reading range: $$A1P
\par   End of reading range: $$A1Q
\par   Repetitions: $$A1R
\par   Code switching: $$A1S
\par   Contrast mode: $$A1C
\par   Scan window: $$A1W
\par   Dynamic focus: $$IF(A1D,1)on$$ELSE off$$ENDIF

\par {\b Distance configuration 2}
\par   Reading distance: $$A2M  mm
\par   Focus position: $$A2F
\par   Scan speed variant: $$A2V
\par   Amplification: $$A2A
\par   Start of reading range: $$A2P
\par   End of reading range: $$A2Q
\par   Repetitions: $$A2R
\par   Code switching: $$IF(A2S,1)on$$ELSE off$$ENDIF
\par   Contrast mode: $$IF(A2C,1)on$$ELSE off$$ENDIF
\par   Scan window: $$A2W
\par   Dynamic focus: $$IF(A2D,1)on$$ELSE off$$ENDIF

\par {\b Distance configuration 3}
\par   Reading distance: $$A3M  mm
\par   Focus position: $$A3F
\par   Scan speed variant: $$A3V
\par   Amplification: $$A3A
\par   Start of reading range: $$A3P
\par   End of reading range: $$A3Q
\par   Repetitions: $$A3R
\par   Code switching: $$A3S
\par   Contrast mode: $$A3C
\par   Scan window: $$A3W
\par   Dynamic focus: $$IF(A3D,1)on$$ELSE off$$ENDIF

\par {\b Distance configuration 4}
\par   Reading distance: $$A4M  mm
\par   Focus position: $$A4F
\par   Scan speed variant: $$A4V
\par   Amplification: $$A4A
\par   Start of reading range: $$A4P
\par   End of reading range: $$A4Q
\par   Repetitions: $$A4R
\par   Code switching: $$A4S
\par   Contrast mode: $$A4C
\par   Scan window: $$A4W
\par   Dynamic focus: $$IF(A4D,1)on$$ELSE off$$ENDIF

\par {\b Distance configuration 5}
\par   Focus position: $$A5F

\par {\b Distance configuration 6}
\par   Focus position: $$A6F

\par {\b Distance configuration 7}
\par   Focus position: $$A7F

\par {\b Distance configuration 8}
\par   Focus position: $$A8F

\par {\b Background}
\par   Background start: $$BGA
\par   Background end: $$BGB
\par   Background curve: $$BGW
\par   Second curve start: $$BGC
\par   Second curve end: $$BGD
\par   Second curve: $$BGV

\par {\b Mounting position}
\par   Mounting distance: $$OPV  mm
\par   Mounting position X: $$OPX
\par   Mounting position Y: $$OPY
\par   Mounting position Z: $$OPZ
\par   Mounting angle alpha: $$OPW
\par   Mounting angle beta: $$OPD
\par   Mounting angle gamma: $$OPG

\par {\b Operating data}
\par   Identification: $$IDv  $$IDt  $$IDn  $$IDf  $$IDd  $$IDq  $$IDa  $$IDs
\par   Notebook: $$TXu
\par   Diagnostics: $$DDt  $$DDc  $$DDo  $$DDa  $$DDi  $$DDg
\par   Counters: $$CNh  $$CNs
\par   Code counters: $$CCc  $$CCg  $$CCx  $$CCm  $$CCn  $$CCy

\par {\b Extra commands}
$$Extras
}
